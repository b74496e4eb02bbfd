#include "gui/core/input_manager.h"
#include "gui/core/paint_manager.h"
#include "gui/core/probe.h"
#include "gui/core/timer_manager.h"
#include "gui/gui_fixture.h"
#include "gui/text/label.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;

struct ElementTest : GuiTest {
  static std::vector<CElement*> ChildrenOf(const CElement* parent) {
    std::vector<CElement*> forwards, backwards;
    for (CElement* child : parent->Children()) forwards.push_back(child);
    for (CElement* child = parent->GetLastChild(); child; child = child->GetPrevSibling()) {
      backwards.insert(backwards.begin(), child);
    }
    EXPECT_EQ(forwards, backwards);
    return forwards;
  }

  Log log;
};

TEST_F(ElementTest, ChildrenAreReorderedAndRemoved) {
  CElement *a = page->AddElement(), *b = page->AddElement(), *c = page->AddElement();
  a->BringToFront();
  EXPECT_THAT(ChildrenOf(page), ElementsAre(b, c, a));
  c->SendToBack();
  EXPECT_THAT(ChildrenOf(page), ElementsAre(c, b, a));
  page->SetChildOrder(std::array{a, c});
  EXPECT_THAT(ChildrenOf(page), ElementsAre(b, a, c));

  a->SetId(7);
  b->SetPosition(10, 20);
  b->AppendChild(a);
  EXPECT_THAT(ChildrenOf(page), ElementsAre(b, c));
  EXPECT_EQ(page->FindById(7), a);
  EXPECT_EQ(a->GetAbsoluteY(), 20);

  const WeakElement grandchild = a;
  b->RemoveFromParent();
  EXPECT_THAT(ChildrenOf(page), ElementsAre(c));
  EXPECT_EQ(grandchild.Get(), nullptr);
}

TEST_F(ElementTest, PositionsFollowTheOriginParent) {
  CElement* view = AddBox(page, {100, 100, 300, 300});
  CElement* origin = view->AddElement();
  view->SetChildOriginParent(origin);
  CElement* row = AddBox(view, {5, 5, 25, 25});
  CElement* cell = AddBox(row, {1, 1, 2, 2});

  origin->SetY(-40);
  EXPECT_EQ(cell->GetAbsoluteY(), 66);
  view->SetX(200);
  EXPECT_EQ(cell->GetAbsoluteX(), 206);
}

TEST_F(ElementTest, AlignsAutoSizesAndStaysInsideItsClip) {
  CElement* parent = AddBox(page, {0, 0, 101, 60});
  CElement* child = AddBox(parent, {0, 0, 50, 10});
  child->SetHAlign(ALIGN_CENTER);
  child->SetMarginY(4);
  child->SetVAlign(ALIGN_END);
  EXPECT_EQ(child->GetScreenRect(), (kit::IntRect{25, 46, 75, 56}));
  parent->SetWidth(200);
  EXPECT_EQ(child->GetX(), 75);

  // An element aligned where it was built, and moved under one that aligns nothing, is aligned again by a resize
  // above both.
  CElement* outer = AddBox(page, {0, 100, 300, 200});
  CElement* holder = AddBox(outer, {0, 0, 100, 20});
  CElement* label = AddBox(parent, {0, 0, 40, 10});
  label->SetHAlign(ALIGN_END);
  holder->AppendChild(label);
  label->SetMarginX(10);
  outer->SetWidth(320);
  EXPECT_EQ(label->GetX(), 50);

  CElement* row = page->AddElement();
  row->SetAutoSizeWidth(true);
  row->SetAutoWidthPadding1(4);
  row->SetAutoWidthPadding2(6);
  AddBox(row, {0, 0, 80, 10});
  AddBox(row, {100, 0, 120, 10});
  EXPECT_EQ(row->GetWidth(), 130);
  EXPECT_EQ(row->GetHeight(), 0);

  parent->SetClipChildren(true);
  CElement* popup = AddBox(parent, {180, -5, 190, 5});
  popup->SetKeepInsideClip(true);
  popup->SetWidth(50);
  EXPECT_EQ(popup->GetScreenRect(), (kit::IntRect{150, 0, 200, 10}));
}

TEST_F(ElementTest, SizesThatFeedBackOnEachOtherComeToAnEnd) {
  auto* widget = page->Add<CWidget>();
  // The inner element follows the outer one's height, and pushes it out by its margin.
  widget->Configure({{ATTR_MARGIN_Y, 5}, {ATTR_AUTO_HEIGHT, true}, {ATTR_HEIGHT, 20}});
  EXPECT_LT(widget->GetElement()->GetHeight(), 200);
}

TEST_F(ElementTest, LayoutFollowsAdditionsSizesVisibilityAndRemovals) {
  CElement* list = page->AddElement();
  list->SetAutoSizeHeight(true);
  StackLayout* layout = list->SetLayout(MakeRef<StackLayout>());
  std::vector<CElement*> rows;
  for (int i = 0; i < 3; ++i) rows.push_back(list->Add<Probe>(log, "row", kit::IntRect{0, 0, 50, 10})->GetElement());
  EXPECT_EQ(list->GetHeight(), 30);

  rows[0]->SetHeight(25);
  EXPECT_EQ(rows[2]->GetY(), 35);
  rows[1]->SetVisible(false);
  EXPECT_EQ(list->GetHeight(), 35);
  rows[0]->BringToFront();
  layout->ApplyChildOrder(*list);
  EXPECT_EQ(ChildrenOf(list), rows);
  rows[0]->RemoveFromParent();
  EXPECT_EQ(rows[2]->GetY(), 0);
  EXPECT_THAT(layout->Items(), ElementsAre(rows[1], rows[2]));
}

TEST_F(ElementTest, ALongListIsLaidOutAFewTimesOnly) {
  CElement* list = page->AddElement();
  list->SetAutoSizeHeight(true);
  StackLayout* layout = list->SetLayout(MakeRef<StackLayout>());
  {
    const DeferredLayout deferred(list);
    for (int i = 0; i < 2000; ++i) list->Add<Probe>(log, "row", kit::IntRect{0, 0, 50, 10});
  }
  EXPECT_EQ(list->GetHeight(), 20000);
  // This moves every row, and no row's move may start the layout again.
  list->GetFirstChild()->SetHeight(20);
  EXPECT_EQ(list->GetLastChild()->GetY(), 20000);
  EXPECT_LT(layout->runs, 10);
}

TEST_F(ElementTest, HitTestHonoursOrderClipVisibilityAndAcceptsPointer) {
  CElement* parent = AddBox(page, {100, 100, 200, 200});
  CElement* lower = AddBox(parent, {0, 0, 150, 50});
  CElement* upper = AddBox(parent, {0, 0, 50, 100});
  lower->SetAcceptsPointer(true);

  EXPECT_EQ(parent->HitTest(110, 110, HitMode::ANY_ELEMENT), upper);
  EXPECT_EQ(parent->HitTest(110, 110, HitMode::POINTER_TARGETS), lower);
  EXPECT_EQ(parent->HitTest(110, 160, HitMode::POINTER_TARGETS), parent);
  EXPECT_EQ(parent->HitTest(220, 110, HitMode::POINTER_TARGETS), lower);
  parent->SetClipChildren(true);
  EXPECT_EQ(parent->HitTest(220, 110, HitMode::POINTER_TARGETS), nullptr);
  lower->SetVisible(false);
  EXPECT_EQ(parent->HitTest(110, 110, HitMode::POINTER_TARGETS), parent);
}

TEST_F(ElementTest, ObserversFireOnceAPassOnAnySharedBit) {
  auto* owner = page->Add<Probe>(log, "owner");
  CElement* element = AddBox(page, {0, 0, 10, 10});
  owner->Observe(element, ELEMENT_EVENT_WIDTH, [&] { log.push_back("width"); });
  owner->Observe(element, ELEMENT_EVENT_CONTENT, [&] { log.push_back("content"); });
  Settle();
  const auto heard = [&] {
    RunPendingCallbacks();
    return std::exchange(log, {});
  };

  element->SetX(5);
  EXPECT_THAT(heard(), IsEmpty());
  element->BringToFront();
  EXPECT_THAT(heard(), ElementsAre("content"));
  element->SetWidth(10);
  element->SetWidth(10);
  EXPECT_THAT(heard(), ElementsAre("content", "width"));

  element->SetWidth(20);
  owner->GetElement()->RemoveFromParent();
  EXPECT_THAT(heard(), IsEmpty());
}

TEST_F(ElementTest, AnObserverMayTriggerItselfForEverOrDestroyItsOwner) {
  auto* restless = page->Add<Probe>(log, "restless");
  int runs = 0;
  restless->Observe(restless->GetElement(), ELEMENT_EVENT_CONTENT, [&] {
    restless->GetElement()->MarkDirty();
    if (++runs == 100) restless->GetElement()->RemoveFromParent();
  });
  restless->GetElement()->MarkDirty();
  RunPendingCallbacks();
  EXPECT_LT(runs, 100);
  machine.RunFor(20);
  EXPECT_EQ(runs, 100);
}

TEST_F(ElementTest, FocusSearchAndSelectionFollowTheActiveChild) {
  CElement* group = page->AddElement();
  const auto add = [&](CElement* parent, const char* name) {
    CElement* element = parent->Add<Probe>(log, name)->GetElement();
    element->SetFocusable(true);
    element->SetFocusEnabled(true);
    return element;
  };
  CElement *hidden = add(group, "hidden"), *a = add(group, "a"), *b = add(group, "b"), *greyed = add(group, "greyed");
  hidden->SetVisible(false);
  greyed->SetFocusEnabled(false);
  EXPECT_EQ(CElement::FindFocusableForward(group), a);
  EXPECT_EQ(CElement::FindFocusableBackward(group), b);
  group->SetActiveChild(b);
  EXPECT_EQ(CElement::FindFocusableForward(group), b);

  page->SetSelectionEnabled(true);
  page->SetActiveChild(group);
  page->AdvanceSelection();
  group->SetActiveChild(a);
  a->SetActiveChild(group);  // would make a ring
  page->AdvanceSelection();
  EXPECT_THAT(log, ElementsAre("b selected", "b deselected", "a selected"));
}

TEST_F(ElementTest, NothingPointsAtADestroyedElement) {
  auto* probe = page->Add<Probe>(log, "probe", kit::IntRect{0, 0, 50, 50})->Listed();
  CElement* element = probe->GetElement();
  page->SetActiveChild(element);
  GetApplication().SetCurrentFocusElement(element);
  GetPaintManager().SetKeyFallbackElement(element);
  GetTimerManager().AddElementTimer(element, 1);
  Focus(probe);
  Hover(probe);
  machine.ButtonDown();
  ASSERT_EQ(GetInputManager().GetCaptured(), element);
  ASSERT_EQ(GetInputManager().GetHovered(), element);

  log.clear();
  element->RemoveFromParent();
  machine.MoveTo(100, 100);
  machine.ButtonUp();
  machine.Press(key::ENTER);
  machine.RunFor(300);
  EXPECT_THAT(log, IsEmpty());
  EXPECT_EQ(Focused(), nullptr);
  EXPECT_EQ(GetApplication().GetFocusItem(FOCUS_FIRST), nullptr);
  EXPECT_EQ(page->GetActiveChild(), nullptr);
  EXPECT_EQ(GetApplication().GetCurrentFocusElement(), nullptr);
}

TEST_F(ElementTest, ADestroyedTreeLeavesThePoolAsItWas) {
  const auto buildShowAndDestroy = [&] {
    CElement* list = AddBox(page, {0, 0, 300, 400}, 0x80FFFFFF);
    list->SetLayout(MakeRef<StackLayout>());
    list->SetUseCachedBitmap(true);
    for (int i = 0; i < 10; ++i) {
      auto* row = Place<CWidget>(list, 0, 0, 300, 30, {{ATTR_FOCUSABLE, true}, {ATTR_FRAME_OUTLINED, true}});
      row->SetValue(TypedValue::Text(u"a text too long to be stored in place"));
      row->SetValueData(OptionsData{.options = {u"one", u"two"}});
      row->UpdateAppearance();
      auto* label = row->GetInnerElement()->Add<CLabel>();
      label->GetElement()->SetSize(200, 30);
      label->SetText(u"Row");
    }
    Settle();
    list->RemoveFromParent();
    GetApplication().ClearFocusItemsAll();
    Settle();
  };
  buildShowAndDestroy();  // fills the glyph cache
  const sandbox::PoolUsage before = machine.Pool().Usage();
  buildShowAndDestroy();
  EXPECT_EQ(machine.Pool().Usage(), before);
}

TEST_F(ElementTest, ABroadcastReachesTheWholeSubtreeOnly) {
  auto* outer = page->Add<Probe>(log, "outer");
  auto* top = outer->GetElement()->Add<Probe>(log, "top");
  auto* deep = top->GetElement()->AddElement()->Add<Probe>(log, "deep");
  top->GetElement()->BroadcastNotify(NOTIFY_REVEAL_CURRENT);
  EXPECT_THAT(outer->notifications, IsEmpty());
  EXPECT_THAT(top->notifications, ElementsAre(NOTIFY_REVEAL_CURRENT));
  EXPECT_THAT(deep->notifications, ElementsAre(NOTIFY_REVEAL_CURRENT));
}

}  // namespace
