#include "gui/containers/container_fixture.h"
#include "gui/containers/horizontal_list_container/horizontal_list_container.h"
#include "gui/containers/vertical_list_container/vertical_list_container.h"

namespace {

class VerticalListTest : public ContainerTest {
 protected:
  int Scrolled() { return -list->GetContentElement()->GetY(); }

  CVerticalListContainer* list = Place<CVerticalListContainer>(page, 100, 100, 300, 100);
};

TEST_F(VerticalListTest, StacksTheVisibleRowsAndFollowsTheirHeight) {
  list->Configure({{ATTR_LIST_START_OFFSET, 5}, {ATTR_LIST_SPACING, 2}});
  const Items rows = Fill(list, 5, 280, 30);
  CElement* content = list->GetContentElement();
  rows[1]->SetState(WIDGET_HIDDEN);
  rows[4]->SetState(WIDGET_HIDDEN);
  EXPECT_EQ(rows[2]->GetElement()->GetY(), 37);
  EXPECT_EQ(content->GetHeight(), 99);

  rows[0]->GetElement()->BringToFront();
  rows[2]->GetElement()->RemoveFromParent();
  content->GetLayout()->ApplyChildOrder(*content);
  EXPECT_EQ(rows[0]->GetElement()->GetY(), 5);
  EXPECT_EQ(rows[3]->GetElement()->GetY(), 37);
}

TEST_F(VerticalListTest, KeysAndWheelKeepTheFocusInViewAndReachRowsThatCannotTakeIt) {
  const Items rows = Fill(list, 10, 280, 30);
  for (const int index : {0, 2, 9}) rows[index]->SetState(WIDGET_GREYED);
  Focus(rows[1]);
  Press(key::DOWN);
  EXPECT_EQ(FocusedIndex(rows), 3);
  EXPECT_EQ(Scrolled(), 30) << "the first row, which the top would cut, goes out of view with it";

  for (int notch = 0; notch < 6; ++notch) machine.Wheel(-1);
  machine.RunFor(120);
  EXPECT_EQ(FocusedIndex(rows), 8);
  EXPECT_EQ(Scrolled(), 200);

  Press(key::HOME);
  EXPECT_EQ(FocusedIndex(rows), 1);
  EXPECT_EQ(Scrolled(), 0);

  list->OnKey(ACTION_SCROLL_TO_END);
  machine.RunFor(120);
  EXPECT_EQ(FocusedIndex(rows), 1);
  EXPECT_EQ(Scrolled(), 200);

  GetApplication().SetCurrentFocusElement(rows[3]->GetElement());
  rows[3]->GetElement()->NotifyAncestor(NOTIFY_REVEAL_CURRENT);
  EXPECT_EQ(Scrolled(), 90);

  // A page shown again with its scroll lost reveals its focus as the Down that reached it did.
  list->GetContentElement()->SetY(0);
  rows[3]->GetElement()->NotifyAncestor(NOTIFY_REVEAL_CURRENT);
  EXPECT_EQ(Scrolled(), 30);
}

TEST_F(VerticalListTest, PagesByWholeRowsAndNeverPastTheEnds) {
  const Items rows = Fill(list, 10, 280, 30);
  Focus(rows[0]);
  for (const int expected : {90, 180, 200, 200}) {
    Press(key::PAGE_DOWN);
    EXPECT_EQ(Scrolled(), expected);
  }
  EXPECT_EQ(FocusedIndex(rows), 7);
  for (const int expected : {110, 20, 0, 0}) {
    Press(key::PAGE_UP);
    EXPECT_EQ(Scrolled(), expected);
  }
}

TEST_F(VerticalListTest, PagesThroughARowThatIsTallerThanTheView) {
  Fill(list, 1, 280, 250);
  for (const int expected : {100, 150}) {
    list->OnKey(ACTION_PAGE_DOWN);
    EXPECT_EQ(Scrolled(), expected);
  }
  list->OnKey(ACTION_PAGE_UP);
  EXPECT_EQ(Scrolled(), 50);
}

TEST_F(VerticalListTest, DraggingStopsAtTheEndsOfTheContent) {
  CElement* row = Fill(list, 1, 280, 60)[0]->GetElement();
  for (const auto& [height, reach] : {std::pair{60, 0}, {101, 1}, {130, 30}}) {
    row->SetHeight(height);
    machine.Drag(150, 150, 150, 20);
    machine.RunFor(600);
    EXPECT_EQ(Scrolled(), reach);
    EXPECT_EQ(list->GetScrollView()->GetScrollBar().has_value(), reach > 0);
  }
  row->SetHeight(110);
  Settle();
  EXPECT_EQ(Scrolled(), 10);
}

TEST_F(VerticalListTest, TheScrollBarFollowsThePointerAlsoOverARow) {
  for (CWidget* row : Fill(list, 20, 300, 20)) row->Configure({{ATTR_BACKGROUND, 0}});
  EXPECT_EQ(Pixel(391, 124), 0xFFFFFFu);
  EXPECT_NE(Pixel(391, 125), 0xFFFFFFu);
  // The bar is drawn without a surface as large as the view.
  const CSurface* viewport = list->GetScrollView()->GetElement()->GetSurface();
  EXPECT_FALSE(viewport && viewport->HasPixels());

  machine.Drag(393, 122, 393, 172);
  machine.MoveTo(900, 700);
  EXPECT_EQ(Scrolled(), 200);
  EXPECT_NE(Pixel(391, 149), 0xFFFFFFu);
  EXPECT_EQ(Pixel(391, 150), 0xFFFFFFu);
}

class EnterCounter : public CWidget {
 public:
  using CWidget::CWidget;

  bool OnKey(ActionCode action) override {
    if (action == ACTION_ENTER) ++count;
    return CWidget::OnKey(action);
  }

  int count = 0;
};

using HorizontalListTest = ContainerTest;

TEST_F(HorizontalListTest, WrapsScrollsAndActivates) {
  auto* list = Place<CHorizontalListContainer>(page, 100, 100, 250, 40, {{ATTR_ACTIVATE_ON_MOVE, true}});
  const Items tabs = Fill(list, 4, 100, 40);
  auto* last = Place<EnterCounter>(list->GetContentElement(), 0, 0, 100, 40, {{ATTR_FOCUSABLE, true}});
  Focus(tabs[0]);
  Press(key::LEFT);
  EXPECT_EQ(Focused(), last->GetElement());
  EXPECT_EQ(last->count, 1);
  EXPECT_EQ(list->GetContentElement()->GetX(), -250);

  Press(key::RIGHT);
  EXPECT_EQ(FocusedIndex(tabs), 0);
  EXPECT_EQ(list->GetContentElement()->GetX(), 0);
}

TEST_F(HorizontalListTest, WithoutWrappingOnlyLeftLeavesTheList) {
  auto* enclosure = Place<Enclosure>(page, 0, 0, 500, 100);
  auto* list = Place<CHorizontalListContainer>(enclosure->GetElement(), 0, 0, 250, 40, {{ATTR_NO_WRAP, true}});
  const Items tabs = Fill(list, 2, 100, 40);
  Focus(tabs[0]);
  Press(key::LEFT);
  Press(key::RIGHT, 2);
  EXPECT_EQ(FocusedIndex(tabs), 1);
  EXPECT_THAT(enclosure->heard, ElementsAre(NAV_LEFT));
}

}  // namespace
