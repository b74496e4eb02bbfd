#include "gui/core/cursor_control.h"
#include "gui/core/input_manager.h"
#include "gui/core/paint_manager.h"
#include "gui/core/probe.h"
#include "gui/gui_fixture.h"

namespace {

using sandbox::Button;
using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::Not;

struct InputTest : GuiTest {
  Log Take() { return std::exchange(log, {}); }
  // A report that moves the pointer and releases the button at once.
  void ReleaseAt(uint32_t x, uint32_t y) { application.DispatchPointer({.x = x, .y = y}); }
  void PressAt(uint32_t x, uint32_t y) { application.DispatchPointer({.x = x, .y = y, .left = true}); }
  std::vector<CElement*> FocusOrder() {
    std::vector<CElement*> order;
    for (CElement* item = application.GetFocusItem(FOCUS_FIRST_ENABLED); item;
         item = application.GetFocusItem(FOCUS_NEXT_ENABLED)) {
      application.SetFocusAll(item);
      order.push_back(item);
    }
    return order;
  }

  CApplication& application = GetApplication();
  Log log;
  Probe* group = page->Add<Probe>(log, "group", kit::IntRect{0, 0, 600, 300});
  Probe* a = group->GetElement()->Add<Probe>(log, "a", kit::IntRect{50, 50, 150, 150})->Listed();
  Probe* b = group->GetElement()->Add<Probe>(log, "b", kit::IntRect{150, 50, 250, 150})->Listed();
};

TEST_F(InputTest, AClickEndsWithinTwentyPixelsAndWithoutAMove) {
  PressAt(100, 100);
  ReleaseAt(120, 80);
  EXPECT_THAT(Take(), ElementsAre("a down", "a up", "a click", "a hover"));
  PressAt(100, 100);
  ReleaseAt(121, 100);
  EXPECT_THAT(Take(), ElementsAre("a down", "a up", "a hover"));
  PressAt(100, 100);
  PressAt(101, 100);
  ReleaseAt(101, 100);
  EXPECT_THAT(Take(), ElementsAre("a down", "a drag", "a up", "a hover"));

  machine.Drag(100, 100, 3, 3);
  EXPECT_THAT(Take(), Not(Contains("a click")));
}

TEST_F(InputTest, AClickTakesTheFocusFromAnotherElement) {
  Focus(a);
  Hover(a);
  Take();
  Click(b);
  EXPECT_THAT(Take(), ElementsAre("a leave", "b hover", "b down", "a up outside", "b up", "a blur", "b focus",
                                  "b click", "b hover"));
  const CElement* cursor = GetRootControl().GetCursor()->GetElement();
  EXPECT_EQ(cursor->GetScreenRect(), kit::IntRect::FromSize(200, 100, 32, 32));
}

TEST_F(InputTest, UnhandledEventsBubbleWithTheirCoordinates) {
  CElement* child = a->GetElement()->Add<CControl>()->GetElement();
  child->SetBounds(20, 20, 40, 40);
  child->SetAcceptsPointer(true);
  machine.Click(75, 77);
  EXPECT_THAT(Take(), ElementsAre("a hover", "a down", "a up", "a click", "a hover"));
  EXPECT_EQ(a->lastPress.x, 5);
  EXPECT_EQ(a->lastPress.y, 7);
  EXPECT_EQ(a->lastPress.target, child);
}

TEST_F(InputTest, TheOtherButtonsAndTheWheel) {
  Click(a, Button::RIGHT);
  Take();
  Hover(b);
  EXPECT_THAT(Take(), ElementsAre("a leave", "b hover"));

  PressAt(200, 100);
  application.DispatchPointer({.x = 200, .y = 100, .button3 = true});
  EXPECT_THAT(Take(), ElementsAre("b down", "b button 3", "b up", "b click"));

  a->usesKeys = true;
  Focus(a);
  machine.Press(key::TAB.Shift());
  Take();
  machine.Wheel(1);
  machine.Wheel(-1);
  std::erase(log, "b hover");
  EXPECT_THAT(Take(), ElementsAre("a key 3", "a key 4"));
}

TEST_F(InputTest, CancellingTheCaptureReleasesWithoutAClick) {
  a->GetElement()->SetPosition(0, 0);
  machine.MoveTo(2, 2);
  machine.ButtonDown();
  application.CancelPointerCapture();
  machine.ButtonUp();
  EXPECT_THAT(Take(), ElementsAre("a hover", "a down", "a up", "a hover"));
}

TEST_F(InputTest, AHandlerMayDestroyThePage) {
  for (const char* fatal : {"hover", "down", "up", "focus", "click", "key 9", "blur"}) {
    CElement* doomed = page->Add<Probe>(log, "doomed page", kit::IntRect{0, 400, 100, 500})->GetElement();
    auto* button = doomed->Add<Probe>(log, "button", kit::IntRect{0, 0, 100, 100})->Listed();
    button->reaction = [&](const std::string& what) {
      if (what != fatal) return;
      doomed->RemoveFromParent();
      log.clear();
    };
    Click(a);
    Focus(a);
    machine.Click(50, 450);
    machine.Press(key::ENTER);
    Focus(a);
    for (const std::string& line : Take()) EXPECT_FALSE(line.starts_with("button")) << line << " after " << fatal;
    EXPECT_EQ(page->GetLastChild(), group->GetElement()) << fatal;
  }
}

TEST_F(InputTest, KeysGoToTheFocusThenItsAncestorsOrElseToTheFallback) {
  machine.Press(key::ENTER);
  EXPECT_THAT(Take(), IsEmpty());
  GetPaintManager().SetKeyFallbackElement(group->GetElement());
  machine.Press(key::ENTER);
  EXPECT_THAT(Take(), ElementsAre("group key 9"));

  Focus(a);
  machine.Press(key::ESC);
  EXPECT_THAT(Take(), ElementsAre("a focus", "a key 13", "group key 13"));
  a->GetElement()->SetPassKeysToNext(true);
  b->usesKeys = true;
  machine.Press(key::ESC);
  EXPECT_THAT(Take(), ElementsAre("b key 13"));
}

TEST_F(InputTest, OnlyTheFirstWaitingKeyIsUsed) {
  a->usesKeys = true;
  Focus(a);
  Take();
  for (sandbox::Key key : {key::UP, key::DOWN, key::ENTER}) machine.QueueKey(key);
  machine.RunFor(20);
  EXPECT_THAT(Take(), ElementsAre("a key 3"));
}

TEST(Keyboard, WithoutTheKeyCodeInputKeysComeFromTheTextInput) {
  sandbox::Machine machine;
  machine.QueueKey(key::TAB.Shift());
  ASSERT_FALSE(GetApplication().HasKeyCodeInput());
  GetApplication().PollKeyboard();
  EXPECT_EQ(GetApplication().GetCurrentKey().character, u'\t');
  EXPECT_TRUE(GetApplication().GetCurrentKey().shiftState & sandbox::Key::LEFT_SHIFT);
}

TEST_F(InputTest, TheFocusOrderSkipsDisabledEntriesAndCanBeRearranged) {
  CElement *first = a->GetElement(), *second = b->GetElement();
  CElement* third = page->Add<Probe>(log, "c")->Listed()->GetElement();
  CElement* greyed = page->Add<Probe>(log, "greyed")->Listed(false)->GetElement();
  EXPECT_EQ(application.GetFocusItem(FOCUS_NEXT_ENABLED), nullptr);
  EXPECT_EQ(application.GetFocusItem(FOCUS_LAST), greyed);
  EXPECT_EQ(application.GetFocusItem(FOCUS_LAST_ENABLED), third);
  application.SetFocusAll(greyed);
  EXPECT_EQ(Focused(), nullptr);

  application.ReorderFocusItemsAll(std::array{third, second});
  EXPECT_THAT(FocusOrder(), ElementsAre(first, third, second));
  EXPECT_EQ(application.GetFocusItem(FOCUS_PREVIOUS_ENABLED), third);

  const std::array chain = {page->AddElement(), page->AddElement()};
  application.InsertFocusChainAll(second, chain);
  EXPECT_THAT(FocusOrder(), ElementsAre(first, third, second, chain[0], chain[1]));
  application.RemoveFocusChainAll(second, chain);
  EXPECT_EQ(Focused(), nullptr);

  application.AddFocusItemAll(first, false);
  application.EnsureFocusAll();
  EXPECT_EQ(Focused(), third);
  Take();
  application.ClearFocusItemsAll();
  EXPECT_THAT(Take(), ElementsAre("c blur"));
  EXPECT_THAT(FocusOrder(), IsEmpty());
}

TEST_F(InputTest, ModalLoopsNestAndEndOneAtATime) {
  int depth = 0;
  a->reaction = [&](const std::string& what) {
    if (what == "key 13") application.EndModalLoop();
    if (what != "click") return;
    ++depth;
    application.RunModalLoop();
    --depth;
  };
  Focus(a);
  Click(a);
  Click(a);
  EXPECT_EQ(depth, 2);
  machine.Press(key::ESC);
  EXPECT_EQ(depth, 1);

  application.SetProgressShowing(true);
  page->SetBackgroundColor(kit::WHITE);
  application.RunModalLoop();
  EXPECT_EQ(machine.Screen().Pixel(700, 700), 0xFFFFFFu);
  application.SetProgressShowing(false);
  Settle();
  EXPECT_EQ(depth, 1);

  machine.Press(key::ESC);
  EXPECT_EQ(depth, 0);
  application.Quit();
  Settle();
  EXPECT_FALSE(machine.Running());
}

}  // namespace
