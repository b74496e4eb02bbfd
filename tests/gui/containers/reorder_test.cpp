#include <numeric>

#include "gui/containers/container_fixture.h"
#include "gui/containers/flow_container/flow_container.h"
#include "gui/containers/reorder_list_container/reorder_list_container.h"
#include "gui/widgets/button/button.h"

namespace {

using Ids = std::vector<uint16_t>;

class ReorderListTest : public ContainerTest {
 protected:
  // Rows of 24 pixels from Y 100, with ids from 1.
  void Build(int count, int height) {
    list = Place<CReorderListContainer>(page, 100, 100, 300, height, {{ATTR_LIST_DIRECTION, LIST_VERTICAL}});
    Listen(list);
    rows = Fill(list, count, 300, 24);
    ids.resize(count);
    std::iota(ids.begin(), ids.end(), 1);
    list->SetValue(TypedValue::Order(ids));
  }

  Ids TakeReport() {
    if (events.size() != 1 || events[0].code != EVENT_CLICK) return {};
    const TypedValue value = *std::exchange(events, {})[0].Value();
    return {value.AsOrder().begin(), value.AsOrder().end()};
  }

  CReorderListContainer* list = nullptr;
  Items rows;
  Ids ids;
};

TEST_F(ReorderListTest, DraggingMovesOneOfTwentyFiveAndKeepsTheOrderOfTheRest) {
  Build(25, 600);
  machine.Drag(150, 112, 250, 750);
  std::rotate(ids.begin(), ids.begin() + 1, ids.end());
  EXPECT_EQ(TakeReport(), ids);
  EXPECT_EQ(rows[0]->GetElement()->GetScreenRect(), kit::IntRect::FromSize(100, 676, 300, 24));
  EXPECT_EQ(GetApplication().GetFocusItem(FOCUS_LAST), rows[0]->GetElement());

  // In a single report of the pointer.
  machine.MoveTo(150, 688);
  machine.ButtonDown();
  machine.MoveTo(150, 160);
  machine.ButtonUp();
  std::rotate(ids.begin() + 2, ids.end() - 1, ids.end());
  EXPECT_EQ(TakeReport(), ids);
}

TEST_F(ReorderListTest, AClickOrAShortDragChangesNothingAndIsReported) {
  Build(3, 200);
  for (const int distance : {0, 11, -11}) {
    machine.Drag(150, 136, 150, 136 + distance);
    EXPECT_EQ(TakeReport(), ids);
    EXPECT_EQ(rows[1]->GetElement()->GetY(), 24);
  }
}

TEST_F(ReorderListTest, HiddenItemsKeepTheirRankAndRemovedOnesAreForgotten) {
  Build(5, 200);
  rows[2]->SetState(WIDGET_HIDDEN);
  rows[4]->GetElement()->RemoveFromParent();
  machine.Drag(150, 160, 150, 20);
  EXPECT_THAT(TakeReport(), ElementsAre(4, 1, 3, 2));
}

TEST_F(ReorderListTest, KeysScrollItAndAScrolledListCanBeReordered) {
  Build(6, 72);
  Focus(rows[0]);
  Press(key::END);
  EXPECT_EQ(list->GetContentElement()->GetY(), -72);
  machine.Drag(150, 160, 150, 136);
  EXPECT_THAT(TakeReport(), ElementsAre(1, 2, 3, 4, 6, 5));
  Press(key::DOWN);
  EXPECT_EQ(FocusedIndex(rows), 4);
  list->ResetListScroll();
  EXPECT_EQ(list->GetContentElement()->GetY(), 0);
}

TEST_F(ReorderListTest, PassesOnTheKeysThatLeaveItAndIgnoresPaging) {
  auto* enclosure = Place<Enclosure>(page, 0, 0, 1024, 768);
  list =
      Place<CReorderListContainer>(enclosure->GetElement(), 100, 100, 300, 72, {{ATTR_LIST_DIRECTION, LIST_VERTICAL}});
  rows = Fill(list, 6, 300, 24);
  Focus(rows[0]);
  Press(key::PAGE_DOWN);
  EXPECT_EQ(FocusedIndex(rows), 0);
  EXPECT_EQ(list->GetContentElement()->GetY(), 0);
  Press(key::UP);
  Press(key::RIGHT);
  EXPECT_THAT(std::exchange(enclosure->heard, {}), ElementsAre(NAV_UP, NAV_RIGHT));

  // Across a row, the way back out is still "up".
  list =
      Place<CReorderListContainer>(enclosure->GetElement(), 0, 300, 800, 100, {{ATTR_LIST_DIRECTION, LIST_HORIZONTAL}});
  rows = Fill(list, 3, 100, 60);
  Focus(rows[0]);
  Press(key::LEFT);
  Press(key::DOWN);
  EXPECT_THAT(enclosure->heard, ElementsAre(NAV_UP, NAV_DOWN));
}

TEST_F(ReorderListTest, IdsBeyondItsItemsNameNothing) {
  Build(3, 200);
  list->SetValue(TypedValue::Order({5, 6, 7, 8, 9}));
  machine.Drag(150, 112, 150, 112);
  EXPECT_THAT(TakeReport(), ElementsAre(5, 6, 7));
}

TEST_F(ReorderListTest, ButtonsInARowAreDraggedWithoutBeingClicked) {
  list = Place<CReorderListContainer>(page, 0, 0, 800, 100,
                                      {{ATTR_LIST_DIRECTION, LIST_HORIZONTAL}, {ATTR_LIST_SPACING, 10}});
  Listen(list);
  int clicks = 0;
  for (int index = 0; index < 3; ++index) {
    rows.push_back(Place<CButton>(list->GetContentElement(), 0, 0, 100, 60, {{ATTR_FOCUSABLE, true}}));
    rows.back()->SetCallback(&context, [&](const WidgetEvent& event) { clicks += event.code == EVENT_CLICK; });
  }
  list->SetValue(TypedValue::Order({7, 8, 9}));
  machine.Drag(50, 30, 170, 90);
  EXPECT_THAT(TakeReport(), ElementsAre(8, 7, 9));
  EXPECT_EQ(clicks, 0);

  Focus(rows[2]);
  Click(rows[1]);
  EXPECT_THAT(TakeReport(), ElementsAre(8, 7, 9));
  EXPECT_EQ(clicks, 1);
  Press(key::RIGHT);
  EXPECT_EQ(FocusedIndex(rows), 0);
  EXPECT_EQ(rows[0]->GetElement()->GetScreenRect(), kit::IntRect::FromSize(110, 0, 100, 60));
}

using FlowTest = ContainerTest;

TEST_F(FlowTest, WrapsItsRowsAndTheKeysFollowADrag) {
  auto* flow = Place<CFlowContainer>(page, 0, 0, 350, 400,
                                     {{ATTR_LAYOUT_START_X, 10}, {ATTR_LAYOUT_GAP_X, 10}, {ATTR_LAYOUT_GAP_Y, 5}});
  const Items items = Fill(flow, 3, 100, 50);
  const Items wrapped = Fill(flow, 1, 100, 50);
  EXPECT_EQ(wrapped[0]->GetElement()->GetScreenRect(), kit::IntRect::FromSize(10, 55, 100, 50));
  wrapped[0]->GetElement()->RemoveFromParent();

  machine.Drag(280, 25, 0, 40);
  EXPECT_EQ(items[2]->GetElement()->GetScreenRect(), kit::IntRect::FromSize(10, 0, 100, 50));
  EXPECT_EQ(items[1]->GetElement()->GetX(), 230);
  Focus(items[2]);
  for (const int expected : {0, 1, 1}) {
    machine.Press(key::RIGHT);
    EXPECT_EQ(FocusedIndex(items), expected);
  }
}

// Wider than half its own width is what it takes to pass a neighbour.
TEST_F(FlowTest, AShortDragSnapsBackAndTheKeysThenGoByColumn) {
  auto* flow = Place<CFlowContainer>(page, 0, 0, 230, 400, {{ATTR_LAYOUT_GAP_X, 10}, {ATTR_LAYOUT_GAP_Y, 10}});
  const Items items = Fill(flow, 4, 100, 50);
  EXPECT_EQ(items[3]->GetElement()->GetScreenRect(), kit::IntRect::FromSize(110, 60, 100, 50));
  Focus(items[0]);
  machine.Press(key::RIGHT);
  EXPECT_EQ(FocusedIndex(items), 1);

  machine.Drag(50, 25, 95, 25);
  EXPECT_EQ(items[0]->GetElement()->GetScreenRect(), kit::IntRect::FromSize(0, 0, 100, 50));
  EXPECT_EQ(items[1]->GetElement()->GetX(), 110);
  // Ordered by X alone: the two of a column come in their child order.
  Focus(items[0]);
  for (const int expected : {2, 1, 3}) {
    machine.Press(key::RIGHT);
    EXPECT_EQ(FocusedIndex(items), expected);
  }
}

}  // namespace
