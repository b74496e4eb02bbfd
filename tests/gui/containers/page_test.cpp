#include "gui/containers/container_fixture.h"
#include "gui/containers/horizontal_list_container/horizontal_list_container.h"
#include "gui/containers/kolt_setup_page_container/kolt_setup_page_container.h"
#include "gui/containers/moving_page_container/moving_page_container.h"
#include "gui/containers/vertical_list_container/vertical_list_container.h"

namespace {

using PageTest = ContainerTest;

TEST_F(PageTest, SlidesHomeAndFadesOut) {
  auto* sliding = Place<CPageContainer>(page, 0, 50, 800, 600);
  CElement* element = sliding->GetElement();
  sliding->StartPageSlide();
  machine.RunFor(200);
  EXPECT_NEAR(element->GetX(), 700, 2);
  EXPECT_FALSE(GetApplication().IsLiveRefreshAllowed());

  sliding->StartPageSlide();
  machine.RunFor(410);
  EXPECT_EQ(element->GetX(), 0);
  EXPECT_TRUE(GetApplication().IsLiveRefreshAllowed());

  sliding->SetFadeOut(true);
  sliding->StartPageSlide();
  machine.RunFor(200);
  EXPECT_NEAR(element->GetAlpha(), 223, 1);
  sliding->FinishPageSlide();
  EXPECT_FALSE(element->IsVisible());
  EXPECT_EQ(element->GetAlpha(), 255);

  sliding->StartPageSlide();
  element->RemoveFromParent();
  EXPECT_TRUE(GetApplication().IsLiveRefreshAllowed());
}

TEST_F(PageTest, NavigationModesDecideWhatLeavesANestedPage) {
  // From the last of three items: the item that Up, Down, Right and Tab each lead to, or OUT.
  constexpr int OUT = -1;
  const std::pair<NavigationMode, std::array<int, 4>> CASES[] = {
      {NAVIGATION_WRAP, {1, 0, 0, OUT}},         {NAVIGATION_DEFAULT, {1, OUT, OUT, OUT}},
      {NAVIGATION_ROW_TAB, {2, 2, OUT, 0}},      {NAVIGATION_TOP_ROW, {2, OUT, 0, OUT}},
      {NAVIGATION_BOTTOM_ROW, {OUT, 2, 0, OUT}}, {NAVIGATION_MIDDLE_ROW, {OUT, OUT, 0, OUT}},
      {NAVIGATION_CLOSED_ROW, {2, 2, 2, OUT}},   {NAVIGATION_TRANSPARENT, {OUT, OUT, OUT, OUT}},
  };
  auto* enclosure = Place<Enclosure>(page, 0, 0, 100, 100);
  auto* nested = Place<CPageContainer>(enclosure->GetElement(), 0, 0, 100, 100);
  const Items items = Fill(nested, 3, 10, 10);
  for (const auto& [mode, expected] : CASES) {
    nested->Configure({{ATTR_NAVIGATION_MODE, mode}});
    std::vector<int> results;
    for (const sandbox::Key key : {key::UP, key::DOWN, key::RIGHT, key::TAB}) {
      Focus(items[2]);
      machine.Press(key);
      results.push_back(std::exchange(enclosure->heard, {}).empty() ? FocusedIndex(items) : OUT);
    }
    EXPECT_THAT(results, testing::ElementsAreArray(expected)) << "mode " << int{mode};
  }
}

TEST_F(PageTest, ATopLevelPageWrapsButOnlyOnce) {
  const Items items = Fill(Place<CPageContainer>(page, 0, 0, 100, 100), 3, 10, 10);
  Focus(items[0]);
  machine.Press(key::LEFT);
  EXPECT_EQ(FocusedIndex(items), 2);
  for (CWidget* item : items) item->SetState(WIDGET_GREYED);
  machine.Press(key::RIGHT);
  EXPECT_EQ(FocusedIndex(items), 2);
}

TEST_F(PageTest, EndScrollsTheListOfTheLastItemAndUnusedKeysGoToTheOwner) {
  auto* root = Place<CPageContainer>(page, 0, 0, 400, 400);
  auto* list = Place<CVerticalListContainer>(root->GetContentElement(), 0, 0, 100, 100);
  const Items rows = Fill(list, 5, 80, 30);
  const Items buttons = Fill(root, 1, 10, 10);
  root->SetCallback(&context,
                    [](const WidgetEvent& event) { *event.Extra<UnusedKey>()->handled = event.code == EVENT_CANCEL; });
  EXPECT_TRUE(root->OnKey(ACTION_END));
  EXPECT_EQ(FocusedIndex(buttons), 0);

  buttons[0]->SetState(WIDGET_GREYED);
  buttons[0]->Refresh();
  root->OnKey(ACTION_END);
  machine.RunFor(120);
  EXPECT_EQ(FocusedIndex(rows), 4);
  EXPECT_EQ(list->GetContentElement()->GetY(), -50);

  EXPECT_TRUE(root->OnKey(ACTION_ESCAPE));
  EXPECT_FALSE(root->OnKey(ACTION_PLUS));
}

TEST_F(PageTest, AMovingPageTicksTwiceAndKeepsTheFocus) {
  auto* dialog = Place<CMovingPageContainer>(page, 0, 0, 100, 100, {{ATTR_REFRESH_TICKS, 5}});
  dialog->Configure({{ATTR_REFRESH_TICKS, 5}, {ATTR_NAVIGATION_MODE, NAVIGATION_TRANSPARENT}});
  Listen(dialog);
  const Items items = Fill(dialog, 2, 10, 10);
  Focus(items[1]);
  machine.Press(key::TAB);
  EXPECT_EQ(FocusedIndex(items), 0);

  machine.RunFor(600);
  EXPECT_THAT(TakeEventCodes(), ElementsAre(EVENT_REFRESH, EVENT_REFRESH));

  // A slide keeps it in place, and does not hold the live values back once it has run.
  dialog->StartPageSlide();
  machine.RunFor(200);
  EXPECT_EQ(dialog->GetElement()->GetX(), 0);
  EXPECT_FALSE(GetApplication().IsLiveRefreshAllowed());
  machine.RunFor(300);
  EXPECT_TRUE(GetApplication().IsLiveRefreshAllowed());
  TakeEventCodes();
  dialog->GetElement()->RemoveFromParent();
  machine.RunFor(600);
  EXPECT_THAT(events, IsEmpty());
}

TEST_F(PageTest, TheSetupPageReportsTheFocusedItemAndTurnsItsTabs) {
  auto* setup = Place<CKoltSetupPageContainer>(page, 0, 0, 800, 600);
  CElement* content = setup->GetContentElement();
  const Items tabs = Fill(Place<CHorizontalListContainer>(content, 0, 0, 800, 40, {{ATTR_NO_WRAP, true}}), 3, 100, 40);
  auto* tab = Place<CPageContainer>(content, 0, 40, 800, 500);
  const Items rows = Fill(Place<CVerticalListContainer>(tab->GetContentElement(), 0, 0, 800, 500), 2, 700, 30);
  Listen(setup);
  WidgetContext item;
  rows[1]->SetCallbackContext(&item);

  Focus(tabs[0]);
  machine.Press(key::LEFT);
  EXPECT_THAT(events, IsEmpty());
  Focus(rows[1]);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].Extra<FocusedItem>()->context, &item);
  machine.Press(key::RIGHT);
  EXPECT_EQ(FocusedIndex(tabs), 1);
}

// The tag that was set last decides, so a tagged subclass is not its tagged base.
TEST_F(PageTest, EachTaggedClassIsKnownAsItselfAlone) {
  CControl* plain = Place<CPageContainer>(page, 0, 0, 100, 100);
  CControl* setup = Place<CKoltSetupPageContainer>(page, 0, 0, 100, 100);
  CControl* list = Place<CVerticalListContainer>(page, 0, 0, 100, 100);
  EXPECT_EQ(plain->As<CPageContainer>(), plain);
  EXPECT_EQ(plain->As<CKoltSetupPageContainer>(), nullptr);
  EXPECT_EQ(setup->As<CKoltSetupPageContainer>(), setup);
  EXPECT_EQ(setup->As<CPageContainer>(), nullptr);
  EXPECT_EQ(list->As<CVerticalListContainer>(), list);
  EXPECT_EQ(list->As<CHorizontalListContainer>(), nullptr);
  EXPECT_EQ(ControlOf<CPageContainer>(page), nullptr) << "an element without a tagged control";
}

}  // namespace
