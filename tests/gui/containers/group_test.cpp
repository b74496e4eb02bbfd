#include "gui/containers/container_fixture.h"
#include "gui/containers/drawer_container/drawer_container.h"
#include "gui/containers/group_container/group_container.h"
#include "gui/containers/vertical_list_container/vertical_list_container.h"

namespace {

using GroupTest = ContainerTest;

TEST_F(GroupTest, RowsFollowTheirContentAndKeepTheirPlaceAfterAPopup) {
  auto* list = Place<CVerticalListContainer>(page, 0, 0, 400, 400);
  const auto addRow = [&] {
    return Place<CGroupContainer>(list->GetContentElement(), 0, 0, 300, 0,
                                  {{ATTR_AUTO_HEIGHT, true}, {ATTR_LAYOUT_START_Y, 4}, {ATTR_LAYOUT_GAP_Y, 2}});
  };
  CGroupContainer* first = addRow();
  CGroupContainer* second = addRow();
  const Items parts = Fill(first, 2, 140, 30);
  Fill(second, 1, 140, 30);
  EXPECT_EQ(second->GetElement()->GetY(), 38);

  parts[1]->GetElement()->SetWidth(200);
  Settle();
  EXPECT_EQ(second->GetElement()->GetY(), 70);

  first->GetElement()->BringToFront();
  parts[1]->GetElement()->NotifyAncestor(NOTIFY_RELAYOUT);
  parts[1]->GetElement()->SetWidth(140);
  Settle();
  EXPECT_EQ(second->GetElement()->GetY(), 38);
  EXPECT_EQ(list->GetContentElement()->GetHeight(), 76);
}

TEST_F(GroupTest, HighlightsAndReportsTheFocus) {
  auto* group = Place<CGroupContainer>(page, 0, 0, 300, 40,
                                       {{ATTR_BACKGROUND_FOCUSED, 0xFF800000}, {ATTR_BACKGROUND_HOVER, 0xFF008000}});
  Listen(group);
  CWidget* child = Fill(group, 1, 100, 40)[0];
  Hover(child);
  EXPECT_EQ(Pixel(200, 3), 0x008000u);
  EXPECT_EQ(Pixel(200, 37), PAGE_COLOR & 0xFFFFFF);
  EXPECT_EQ(Pixel(5, 20), 0x304050u);

  Focus(child);
  machine.MoveTo(500, 500);
  EXPECT_EQ(Pixel(200, 20), 0x800000u);
  GetApplication().ClearFocusAll(child->GetElement());
  EXPECT_EQ(Pixel(200, 20), PAGE_COLOR & 0xFFFFFF);
  ASSERT_EQ(events.size(), 2u);
  EXPECT_FALSE(events[0].HasExtra());
  EXPECT_EQ(events[1].Number(), 3u);
}

TEST_F(GroupTest, TheModeDecidesWhichKeysGoRoundTheChildren) {
  auto* enclosure = Place<Enclosure>(page, 0, 0, 400, 100);
  auto* group = Place<CGroupContainer>(enclosure->GetElement(), 0, 0, 400, 40);
  const Items items = Fill(group, 3, 100, 40);
  const std::tuple<GroupMode, int, size_t> CASES[] = {
      {GROUP_PLAIN, 2, 2}, {GROUP_KEEPS_TAB, 1, 0}, {GROUP_BUTTON_ROW, 0, 1}};
  for (const auto& [mode, focused, passedOn] : CASES) {
    group->Configure({{ATTR_LAYOUT_MODE, mode}});
    Focus(items[2]);
    machine.Press(key::RIGHT);
    machine.Press(key::TAB);
    EXPECT_EQ(FocusedIndex(items), focused) << mode;
    EXPECT_EQ(std::exchange(enclosure->heard, {}).size(), passedOn) << mode;
  }
  EXPECT_EQ(items[2]->GetElement()->GetX(), 290);
}

using DrawerTest = ContainerTest;

TEST_F(DrawerTest, OpensAtItsCornerAndClosesToTheLeft) {
  auto* outside = Place<CWidget>(page, 0, 0, 10, 10, {{ATTR_FOCUSABLE, true}});
  auto* drawer = Place<CDrawerContainer>(page, 500, 100, 300, 400, {{ATTR_LIST_DIRECTION, LIST_VERTICAL}});
  const Items items = Fill(drawer, 2, 200, 40);
  machine.MoveTo(779, 110);
  machine.MoveTo(785, 121);
  EXPECT_FALSE(drawer->IsOpen());

  machine.MoveTo(785, 110);
  machine.MoveTo(100, 300);
  machine.RunFor(710);
  ASSERT_TRUE(drawer->IsOpen());
  EXPECT_EQ(Pixel(505, 105), 0x304050u);
  Focus(items[0]);
  machine.Press(key::DOWN, 2);
  EXPECT_EQ(FocusedIndex(items), 1);

  for (const int x : {700, 900, 700}) machine.MoveTo(x, 300);
  EXPECT_TRUE(drawer->IsOpen());
  machine.MoveTo(499, 300);
  machine.RunFor(710);
  EXPECT_FALSE(drawer->GetElement()->IsVisible());
  EXPECT_EQ(drawer->GetElement()->GetX(), 500);
  EXPECT_EQ(Focused(), outside->GetElement());
}

}  // namespace
