#include <algorithm>
#include <random>

#include "gui/core/box_blur.h"
#include "gui/core/dirty_region.h"
#include "gui/core/effect_control.h"
#include "gui/core/paint_manager.h"
#include "gui/core/probe.h"
#include "gui/core/screen_buffer.h"
#include "gui/gui_fixture.h"

namespace {

using sandbox::BltArea;
using testing::ElementsAre;

constexpr kit::Color RED = 0xFFFF0000, GREEN = 0xFF00FF00;
constexpr uint32_t GROUND = GuiRig::PAGE_COLOR & 0xFFFFFF;

struct PaintingTest : GuiTest {
  uint64_t BltsOfNextPasses() {
    const uint64_t before = machine.Screen().Blts();
    Settle();
    return machine.Screen().Blts() - before;
  }
  std::vector<uint32_t> Display() {
    Settle();
    return {machine.Screen().Pixels().begin(), machine.Screen().Pixels().end()};
  }

  CPaintManager& paint = GetPaintManager();
};

TEST_F(PaintingTest, OverlappingAreasAreCopiedAsOne) {
  paint.InvalidateArea({-10, 10, 50, 50});
  paint.InvalidateArea({40, 40, 100, 100});
  EXPECT_EQ(BltsOfNextPasses(), 1u);
  EXPECT_EQ(machine.Screen().LastBlt(), (BltArea{0, 10, 100, 90}));

  // The last joins the second, and only their bounding box overlaps the first.
  paint.InvalidateArea({0, 60, 10, 70});
  paint.InvalidateArea({0, 0, 30, 20});
  paint.InvalidateArea({20, 10, 40, 100});
  EXPECT_THAT(paint.GetDirtyAreas(), ElementsAre(kit::IntRect{0, 0, 40, 100}));
}

TEST_F(PaintingTest, TheFortyFirstAreaMakesTheWholeScreenDirty) {
  for (int count : {40, 41}) {
    for (int i = 0; i < count; ++i) paint.InvalidateArea(kit::IntRect::FromSize(i * 20, 0, 10, 10));
    EXPECT_EQ(BltsOfNextPasses(), count == 40 ? 40u : 1u);
  }
  EXPECT_EQ(machine.Screen().LastBlt(), (BltArea{0, 0, 1024, 768}));
}

TEST_F(PaintingTest, OnlyWhatCanBeSeenIsInvalidated) {
  CElement* view = AddBox(page, {100, 100, 200, 200});
  view->SetClipChildren(true);
  CElement* content = AddBox(view, {0, 0, 100, 5000}, RED);
  CElement* offScreen = AddBox(page, {2000, 0, 2100, 100}, RED);
  CElement* turned = AddBox(page, {300, 300, 340, 320}, RED);
  turned->SetPivotX(20);
  turned->SetPivotY(10);
  turned->SetRotation(90);
  Settle();

  offScreen->SetBackgroundColor(GREEN);
  offScreen->SetX(3000);
  view->MarkDirty();
  EXPECT_EQ(BltsOfNextPasses(), 0u);
  content->SetY(-30);
  turned->Invalidate();
  EXPECT_THAT(paint.GetDirtyAreas(), ElementsAre(kit::IntRect{100, 100, 200, 200}, kit::IntRect{300, 289, 340, 331}));
  EXPECT_EQ(Pixel(320, 292), 0xFF0000u);
  EXPECT_EQ(Pixel(302, 310), GROUND);
}

// A move or a resize invalidates where the subtree showed and where it shows, each cut to its clips, whatever was
// dirty before: the walk that stops once a clip's window is covered, or is skipped where it is dirty already, finds
// what a walk of the whole subtree finds.
TEST_F(PaintingTest, AChangeInvalidatesWhatTheWholeSubtreeShowedAndShows) {
  std::mt19937 random(3);
  const auto below = [&](int limit) { return static_cast<int>(random() % limit); };
  CElement* view = AddBox(page, {100, 100, 500, 400});
  view->SetClipChildren(true);
  CElement* list = AddBox(view, {10, 0, 380, 3000});  // covers the view's width less its margins, and reaches below
  std::vector<CElement*> boxes{view, list};
  for (int row = 0; row < 100; ++row) {
    CElement* box = AddBox(list, kit::IntRect::FromSize(0, row * 30, 380, 30), RED);
    boxes.push_back(box);
    if (row % 3 == 0) boxes.push_back(AddBox(box, kit::IntRect::FromSize(below(500) - 60, 5, 40, 20), GREEN));
  }
  for (int box = 0; box < 30; ++box) {
    CElement* parent = boxes[below(static_cast<int>(boxes.size()))];
    CElement* added = AddBox(parent, kit::IntRect::FromSize(below(600) - 200, below(600) - 200, 50, 50), GREEN);
    // Some are turned, or shadowed, with what they hold.
    if (box % 3 == 0) added->SetRotation(below(360));
    if (box % 4 == 0) {
      added->SetHasOutset(true);
      added->SetOutset(below(20));
    }
    boxes.push_back(added);
  }
  const kit::IntRect screen = paint.GetScreenRect();
  for (int step = 0; step < 300; ++step) {
    CElement* box = boxes[below(static_cast<int>(boxes.size()))];
    box->SetClipChildren(below(5) == 0);
    Settle();
    ASSERT_TRUE(paint.GetDirtyAreas().empty());
    DirtyRegion expected;
    // Something dirty already: somewhere, or all of the view, or all of it but its edges.
    if (const int before = below(4)) {
      const kit::IntRect dirty = before == 1 ? kit::IntRect::FromSize(below(700), below(500), 300, 300)
                                             : view->GetScreenRect().Grown(before == 2 ? 0 : -10);
      paint.InvalidateArea(dirty);
      expected.Add(dirty, screen);
    }
    expected.Add(box->GetShownSubtreeArea(), screen);
    // One change at a time, and a real one: a move to where it is, or a size that it has, invalidates less.
    const int change = (below(20) + 1) * 10 * (below(2) ? 1 : -1);
    switch (below(4)) {
      case 0: box->SetX(box->GetX() + change); break;
      case 1: box->SetY(box->GetY() + change); break;
      case 2: box->SetWidth(std::abs(box->GetWidth() + change)); break;
      case 3: box->SetHeight(std::abs(box->GetHeight() + change)); break;
    }
    expected.Add(box->GetShownSubtreeArea(), screen);
    ASSERT_TRUE(std::ranges::equal(paint.GetDirtyAreas(), expected.Areas())) << "step " << step;
  }
}

// Paints itself red, and counts how often.
class CountedPaint : public CControl {
 public:
  explicit CountedPaint(CElement& parent) : CControl(parent) { GetElement()->SetNeedsRender(true); }
  void Paint(CSurface& surface) override {
    ++paints;
    surface.GetCanvas().DrawPaint({.color = RED});
  }
  int paints = 0;
};

TEST_F(PaintingTest, WhatAClipHidesIsPaintedOnceItComesIntoSight) {
  CElement* view = AddBox(page, {100, 100, 200, 200});
  view->SetClipChildren(true);
  CElement* strip = AddBox(view, {0, 0, 300, 100});  // does not clip, and so holds one that it cannot show
  auto* inside = strip->Add<CountedPaint>();
  inside->GetElement()->SetBounds(10, 10, 20, 20);
  auto* beyond = strip->Add<CountedPaint>();
  beyond->GetElement()->SetBounds(150, 10, 20, 20);
  Settle();
  EXPECT_EQ(inside->paints, 1);
  EXPECT_EQ(beyond->paints, 0);

  // A slide moves the element into sight without marking it: moving alone has it painted before it is shown.
  strip->SetX(-100);
  EXPECT_EQ(Pixel(155, 115), 0xFF0000u);
  EXPECT_EQ(beyond->paints, 1);
  EXPECT_EQ(Pixel(105, 115), GROUND);

  // Once painted it is as any other: a change that it cannot show waits, and nothing is painted twice.
  beyond->GetElement()->MarkDirty();
  strip->SetX(0);
  Settle();
  EXPECT_EQ(beyond->paints, 1);
  EXPECT_EQ(inside->paints, 1);
}

// A render visits only the subtrees where something changed, yet forgets nothing that waits: a change beneath a hidden
// parent shows with it, what moved out of sight gives its pixels back, and a dirty element that comes to need painting
// is painted.
TEST_F(PaintingTest, ARenderSkipsWhatStayedAsItWasButNothingThatWaits) {
  CElement* parent = AddBox(page, {0, 0, 100, 100});
  auto* beneath = parent->Add<CountedPaint>();
  beneath->GetElement()->SetBounds(10, 10, 20, 20);
  auto* other = page->Add<CountedPaint>();
  CElement* moved = other->GetElement();
  moved->SetBounds(200, 10, 20, 20);
  Settle();
  parent->SetVisible(false);
  beneath->GetElement()->MarkDirty();
  moved->MarkDirty();
  Settle();
  EXPECT_EQ(beneath->paints, 1);
  EXPECT_EQ(other->paints, 2);
  parent->SetVisible(true);
  EXPECT_EQ(Pixel(15, 15), 0xFF0000u);
  EXPECT_EQ(beneath->paints, 2);

  ASSERT_TRUE(moved->GetSurface()->HasPixels());
  moved->SetX(-100);
  beneath->GetElement()->MarkDirty();
  Settle();
  EXPECT_EQ(moved->GetSurface(), nullptr);
  moved->SetX(200);
  EXPECT_EQ(Pixel(205, 15), 0xFF0000u);
  EXPECT_EQ(other->paints, 3);

  moved->SetNeedsRender(false);
  moved->MarkDirty();
  Settle();
  moved->SetNeedsRender(true);
  beneath->GetElement()->MarkDirty();
  Settle();
  EXPECT_EQ(other->paints, 4);
}

// Once the screen rests, a composite passes by the subtrees that lie beside its area, yet it finds what reaches out of
// its parent wherever that went.
TEST_F(PaintingTest, ACompositeFindsWhatReachesOutOfItsParentWhereverItGoes) {
  const auto rest = [&] {
    paint.InvalidateArea({0, 0, 1, 1});
    Settle();
  };
  CElement* parent = AddBox(page, {10, 10, 20, 20});
  CElement* child = AddBox(parent, {100, 0, 110, 10}, RED);
  rest();
  child->SetX(300);
  EXPECT_EQ(Pixel(315, 15), 0xFF0000u);
  EXPECT_EQ(Pixel(115, 15), GROUND);
  rest();
  child->SetHeight(200);
  EXPECT_EQ(Pixel(315, 205), 0xFF0000u);
  child->SetVisible(false);
  EXPECT_EQ(Pixel(315, 205), GROUND);
  rest();
  child->SetVisible(true);
  EXPECT_EQ(Pixel(315, 205), 0xFF0000u);
  rest();
  AddBox(child, {0, 300, 10, 310}, GREEN);
  EXPECT_EQ(Pixel(315, 315), 0x00FF00u);
  parent->SetClipChildren(true);
  EXPECT_EQ(Pixel(315, 15), GROUND);
  rest();
  parent->SetClipChildren(false);
  EXPECT_EQ(Pixel(315, 315), 0x00FF00u);
  rest();
  parent->SetPivotX(5);
  parent->SetPivotY(5);
  parent->SetRotation(90);  // the child turns down, below the parent
  EXPECT_EQ(Pixel(10, 315), 0xFF0000u);
  rest();
  child->SetBackgroundColor(GREEN);
  EXPECT_EQ(Pixel(10, 315), 0x00FF00u);
}

TEST_F(PaintingTest, HiddenAndRemovedElementsLeaveTheScreen) {
  CElement* box = AddBox(page, {10, 10, 20, 20}, RED);
  AddBox(box, {50, 0, 60, 10}, GREEN);  // outside its parent
  EXPECT_EQ(Pixel(65, 15), 0x00FF00u);
  box->SetVisible(false);
  EXPECT_EQ(Pixel(15, 15), GROUND);
  EXPECT_EQ(Pixel(65, 15), GROUND);
  box->SetVisible(true);
  EXPECT_EQ(Pixel(65, 15), 0x00FF00u);
  box->RemoveFromParent();
  EXPECT_EQ(Pixel(65, 15), GROUND);
}

// A page that is hidden and shown again, or shown and sent out of sight, before the next composite copies nothing;
// whatever changed within it meanwhile shows.
TEST_F(PaintingTest, AnElementHiddenAndShownInOnePassCostsOnlyWhatChangedInIt) {
  CElement* shown = AddBox(page, {10, 10, 110, 110}, RED);
  CElement* child = AddBox(shown, {10, 10, 30, 30}, GREEN);
  CElement* hidden = AddBox(page, {200, 10, 300, 110}, RED);
  hidden->SetVisible(false);
  Settle();

  shown->SetVisible(false);
  shown->SetVisible(true);
  hidden->SetVisible(true);
  hidden->SetX(2000);
  EXPECT_EQ(BltsOfNextPasses(), 0u);

  // Moved while hidden, back in sight elsewhere: both places are copied.
  shown->SetVisible(false);
  shown->SetX(500);
  shown->SetVisible(true);
  EXPECT_EQ(Pixel(15, 15), GROUND);
  EXPECT_EQ(Pixel(525, 25), 0x00FF00u);
  shown->SetX(10);
  Settle();

  // A change inside while it was hidden, and the element taken away while its area was held.
  shown->SetVisible(false);
  child->SetAlpha(0);
  shown->SetVisible(true);
  EXPECT_EQ(Pixel(25, 25), 0xFF0000u);
  shown->SetVisible(false);
  shown->RemoveFromParent();
  EXPECT_EQ(Pixel(15, 15), GROUND);
}

// Repainting an element that is one flat colour, and the same, or raising a layer that shows nothing, copies nothing.
TEST_F(PaintingTest, WhatLooksTheSameIsNotCopiedAgain) {
  CElement* flat = AddBox(page, {10, 10, 110, 110}, RED);
  CElement* shield = AddBox(page, {0, 0, 1024, 768});
  CElement* above = AddBox(page, {50, 50, 150, 150}, GREEN);
  Settle();
  flat->MarkDirty();
  shield->SendToBack();
  shield->BringToFront();
  EXPECT_EQ(BltsOfNextPasses(), 0u);

  // A new colour, or a layer that does show, is copied.
  flat->SetBackgroundColor(0xFF0000FF);
  EXPECT_EQ(Pixel(15, 15), 0x0000FFu);
  flat->BringToFront();
  EXPECT_EQ(Pixel(60, 60), 0x0000FFu);
  above->BringToFront();
  EXPECT_EQ(Pixel(60, 60), 0x00FF00u);
}

TEST_F(PaintingTest, PixelsAreKeptOnlyForWhatIsDrawnAndOnScreen) {
  const size_t before = machine.Pool().Usage().bytes;
  Place<CWidget>(page, 0, 0, 1024, 768, {{ATTR_BACKGROUND, 0x80000000}});
  Place<CWidget>(page, 0, 0, 1024, 768);
  Settle();
  EXPECT_LT(machine.Pool().Usage().bytes - before, 10'000u);

  CElement* bar = page->Add<CEffectControl>(EffectStyle::BAR)->GetElement();
  bar->SetForegroundColor(GREEN);
  bar->SetBounds(-9, 0, 10, 10);  // one column in sight
  Settle();
  EXPECT_TRUE(bar->GetSurface()->HasPixels());
  bar->SetX(-11);
  EXPECT_TRUE(bar->IsCulled());
  EXPECT_EQ(bar->GetSurface(), nullptr);
  Settle();
  bar->SetX(0);
  EXPECT_EQ(Pixel(5, 5), 0x00FF00u);
}

TEST_F(PaintingTest, AlphaColorMatrixAndCachedBitmapsComposite) {
  page->SetBackgroundColor(kit::BLACK);
  CElement* group = AddBox(page, {0, 0, 100, 100});
  CElement* box = AddBox(group, {0, 0, 10, 10}, RED);
  group->SetAlpha(128);
  EXPECT_EQ(Pixel(5, 5), 0x800000u);
  group->SetUseCachedBitmap(true);
  group->Invalidate();
  EXPECT_EQ(Pixel(5, 5), 0x800000u);

  box->SetColorMatrix({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0});  // red to blue
  box->SetColorMatrixEnabled(true);
  EXPECT_EQ(Pixel(5, 5), 0x000080u);
}

// Partial composites, skipped layers and caches must never show: the result is always that of drawing everything anew.
TEST_F(PaintingTest, RandomChangesEndInThePictureThatAFullRepaintGives) {
  std::mt19937 random(1);
  const auto below = [&](size_t limit) { return static_cast<int>(random() % limit); };
  const auto color = [&] { return static_cast<kit::Color>(random() | (below(2) ? 0xFF000000 : 0)); };
  std::vector<WeakElement> boxes;
  for (int step = 0; step < 600; ++step) {
    std::erase_if(boxes, [](const WeakElement& box) { return !box; });
    CElement* box = boxes.empty() ? nullptr : boxes[below(boxes.size())].Get();
    switch (box ? below(12) : 0) {
      case 0: boxes.push_back(AddBox(page, kit::IntRect::FromSize(below(200), below(200), 150, 120), color())); break;
      case 1:
      case 2: boxes.push_back(AddBox(box, kit::IntRect::FromSize(below(90) - 20, below(90), 70, 60), color())); break;
      case 3: box->SetPosition(below(250) - 100, below(200) - 50); break;
      case 4: box->SetSize(below(4) * 50, below(4) * 50); break;
      case 5: box->SetVisible(below(3) != 0); break;
      case 6: box->SetAlpha(below(2) ? 255 : below(256)); break;
      case 7: box->SetClipChildren(below(2)); break;
      case 8: below(2) ? box->BringToFront() : box->SendToBack(); break;
      case 9: box->SetBackgroundColor(below(4) ? color() : 0); break;
      case 10: box->RemoveFromParent(); break;
      case 11:
        box->SetClipChildren(true);
        box->SetUseCachedBitmap(below(2));
        break;
    }
    if (step % 10 != 0) continue;
    const std::vector<uint32_t> incremental = Display();
    page->ReleaseSurfaces();
    page->MarkDirty();
    paint.InvalidateScreen();
    ASSERT_TRUE(incremental == Display()) << "step " << step;
  }
}

TEST_F(PaintingTest, BlurBehindSoftensWhatIsBeneathOnce) {
  page->SetBackgroundColor(kit::BLACK);
  AddBox(page, {0, 0, 100, 768}, kit::WHITE);
  CElement* dialog = AddBox(page, {400, 400, 500, 500}, RED);
  dialog->SetBlurBehind(true);
  EXPECT_EQ(Pixel(100, 300), 0x797979u);  // 10 of 21 pixels are white
  dialog->Invalidate();
  EXPECT_EQ(Pixel(100, 300), 0x797979u);
  EXPECT_EQ(Pixel(400, 400), 0xFF0000u);
  dialog->SetVisible(false);
  EXPECT_EQ(Pixel(100, 300), 0u);

  kit::Bitmap dot(30, 30);
  dot.Row(15)[15] = kit::WHITE;
  BoxBlur(dot);
  EXPECT_THAT(dot.Pixels(), testing::Each(kit::BLACK));

  kit::Bitmap plain(30, 15);
  std::ranges::fill(plain.Pixels(), kit::Argb(0x80, 0x40, 0x20, 0x10));
  BoxBlur(plain);
  EXPECT_THAT(plain.Pixels(), testing::Each(kit::Argb(0xFF, 0x40, 0x20, 0x10))) << "the same colour, opaque";
}

TEST_F(PaintingTest, TheScreenIsSavedAndPutBack) {
  GetScreenBuffer().RestoreScreen();
  EXPECT_EQ(Pixel(5, 5), GROUND);
  GetScreenBuffer().CaptureScreen();
  page->SetBackgroundColor(RED);
  EXPECT_EQ(Pixel(5, 5), 0xFF0000u);
  GetScreenBuffer().RestoreScreen();
  EXPECT_EQ(Pixel(5, 5), GROUND);
}

TEST_F(PaintingTest, WithoutMemoryASurfaceDrawsNothingAndTheScreenIsRefused) {
  machine.Pool().FailLargerThan(100'000);
  CElement* bar = page->Add<CEffectControl>(EffectStyle::BAR)->GetElement();
  bar->SetBackgroundColor(RED);
  bar->SetSize(500, 500);
  EXPECT_EQ(Pixel(5, 5), GROUND);

  EXPECT_FALSE(GetRootControl().BuildScreen(1024, 768));
  machine.Click(5, 5);
  machine.Pool().StopFailing();
  ASSERT_TRUE(GetRootControl().BuildScreen(1024, 768));
  AddBox(GetRootControl().GetPageLayer(), {100, 100, 110, 110}, GREEN);
  EXPECT_EQ(Pixel(105, 105), 0x00FF00u);
  EXPECT_EQ(Pixel(200, 200), 0u);
}

TEST_F(PaintingTest, EffectsDrawLinesAndFades) {
  page->SetBackgroundColor(kit::BLACK);
  page->SetForegroundColor(kit::WHITE);
  int y = 0;
  for (EffectStyle style : {EffectStyle::EDGE_LINE, EffectStyle::FADE_FROM_RIGHT, EffectStyle::FADE_FROM_LEFT,
                            EffectStyle::FADE_FROM_CENTER}) {
    page->Add<CEffectControl>(style)->GetElement()->SetBounds(0, std::exchange(y, y + 10), 200, 4);
  }
  const auto brightThirds = [&](int row) {
    return std::array{Pixel(2, row) > 0xE00000, Pixel(100, row) > 0xE00000, Pixel(197, row) > 0xE00000};
  };
  EXPECT_THAT(brightThirds(2), ElementsAre(false, false, false));
  EXPECT_THAT(brightThirds(3), ElementsAre(true, true, true));
  EXPECT_THAT(brightThirds(12), ElementsAre(false, false, true));
  EXPECT_THAT(brightThirds(22), ElementsAre(true, false, false));
  EXPECT_THAT(brightThirds(32), ElementsAre(false, true, false));
}

TEST_F(PaintingTest, CallersPixelsAreShownScaledOrKept) {
  CElement* box = AddBox(page, {0, 0, 20, 20});
  const std::vector<kit::Pixel> pixels(20 * 20, RED);
  box->SetImagePixels({reinterpret_cast<const uint8_t*>(pixels.data()), pixels.size() * sizeof(kit::Pixel)}, {});
  box->SetDrawImage(true);
  EXPECT_EQ(Pixel(15, 15), 0xFF0000u);
  box->SetScale(0.5f);
  EXPECT_EQ(Pixel(5, 5), 0xFF0000u);
  EXPECT_EQ(Pixel(15, 15), GROUND);

  // There is no such picture, and no placeholder either.
  box->SetImageResource(GuiImagePackGuid, 1);
  EXPECT_EQ(Pixel(5, 5), GROUND);

  box->SetKeepContent(true);
  box->EnsureSurfacePixels()[0] = GREEN;
  box->MarkDirty();
  EXPECT_EQ(Pixel(0, 0), 0x00FF00u);
  box->SetKeepContent(false);
  box->MarkDirty();
  EXPECT_EQ(Pixel(0, 0), GROUND);
}

// Draws a dot of its colour at each of its points, translucent or not.
class Dots : public CControl {
 public:
  explicit Dots(CElement& parent) : CControl(parent) { GetElement()->SetNeedsRender(true); }
  void Paint(CSurface& surface) override {
    for (const kit::IntRect& dot : dots) surface.GetCanvas().DrawRect(kit::ToRect(dot), {.color = color});
  }
  std::vector<kit::IntRect> dots;
  kit::Color color = RED;
};

// Only the part of a surface that holds drawing is composited: what lies at its very edges still shows, at any alpha,
// turned, and wherever somebody draws on it outside a repaint.
TEST_F(PaintingTest, TheClearPartsOfASurfaceAreSkippedButNothingDrawnIs) {
  page->SetBackgroundColor(kit::BLACK);
  auto* dots = page->Add<Dots>();
  CElement* element = dots->GetElement();
  element->SetBounds(100, 100, 50, 40);
  dots->dots = {{0, 0, 1, 1}, {49, 39, 50, 40}, {20, 10, 22, 11}};
  dots->color = 0x80FF0000;
  element->MarkDirty();
  EXPECT_EQ(Pixel(100, 100), 0x800000u);
  EXPECT_EQ(Pixel(149, 139), 0x800000u);
  EXPECT_EQ(Pixel(121, 110), 0x800000u);
  EXPECT_EQ(Pixel(101, 100), 0u);

  element->SetAlpha(128);
  EXPECT_EQ(Pixel(149, 139), 0x400000u);
  element->SetAlpha(255);
  dots->dots = {{30, 20, 31, 21}};
  element->MarkDirty();
  EXPECT_EQ(Pixel(100, 100), 0u);
  EXPECT_EQ(Pixel(130, 120), 0x800000u);

  element->EnsureSurfacePixels()[0] = GREEN;
  element->Invalidate();
  EXPECT_EQ(Pixel(100, 100), 0x00FF00u);

  element->SetPivotX(25);
  element->SetPivotY(20);
  element->SetRotation(180);
  EXPECT_EQ(Pixel(149, 139), 0x00FF00u);
}

// New drawing on a surface copies only where the old and the new drawing lie. A repaint starts from clear pixels, even
// where somebody drew on them outside one, and so ends as a surface drawn anew.
TEST_F(PaintingTest, ANewDrawingCopiesOnlyWhereTheOldAndTheNewOneLie) {
  page->SetBackgroundColor(kit::BLACK);
  auto* dots = page->Add<Dots>();
  CElement* element = dots->GetElement();
  element->SetBounds(100, 100, 200, 60);
  dots->dots = {{10, 20, 30, 30}};
  element->MarkDirty();
  Settle();
  dots->dots = {{150, 40, 160, 50}, {40, 5, 50, 10}};
  element->MarkDirty();
  EXPECT_EQ(BltsOfNextPasses(), 1u);
  EXPECT_EQ(machine.Screen().LastBlt(), (BltArea{110, 105, 150, 45}));
  EXPECT_EQ(Pixel(115, 125), 0u);
  EXPECT_EQ(Pixel(145, 107), 0xFF0000u);

  std::mt19937 random(2);
  const auto below = [&](int limit) { return static_cast<int>(random() % limit); };
  for (int step = 0; step < 120; ++step) {
    if (below(3) == 0) {
      const int x = below(200), y = below(60);
      element->EnsureSurfacePixels()[y * 200 + x] = GREEN;
      element->Invalidate();
      EXPECT_EQ(Pixel(100 + x, 100 + y), 0x00FF00u);
    }
    dots->dots.clear();
    for (int count = below(3); count > 0; --count) {
      dots->dots.push_back(kit::IntRect::FromSize(below(220) - 10, below(80) - 10, below(40) + 1, below(20) + 1));
    }
    dots->color = below(2) ? RED : 0x80FF0000;
    element->MarkDirty();
    const std::vector<uint32_t> incremental = Display();
    element->ReleaseSurfaces();
    element->MarkDirty();
    paint.InvalidateScreen();
    ASSERT_TRUE(incremental == Display()) << "step " << step;
  }
}

}  // namespace

// A shaded page whose panel hides the page beneath is drawn in parts: together they must be all that changed.
TEST_F(PaintingTest, APanelOverAShadedPageShowsAsTheWholeSceneDrawnAtOnce) {
  AddBox(page, {40, 30, 900, 740}, RED);
  AddBox(page, {600, 10, 620, 760}, GREEN);
  Settle();
  CElement* shaded = AddBox(GetRootControl().GetPageLayer(), {0, 0, 1024, 768}, 0xB4000000);
  AddBox(shaded, {0, 56, 1024, 712}, 0xFF17191E);
  AddBox(shaded, {100, 40, 300, 80}, 0x8000FF00);  // across the panel's edge
  AddBox(shaded, {990, 300, 1020, 320}, GREEN);
  Settle();

  kit::Bitmap whole(1024, 768);
  kit::Canvas canvas(whole);
  paint.GetScreenElement()->Draw(canvas, paint.GetScreenRect());
  EXPECT_TRUE(std::ranges::equal(paint.GetScreenBitmap().Pixels(), whole.Pixels()));
  EXPECT_EQ(Pixel(610, 20), 0x004B00u);
  EXPECT_EQ(Pixel(610, 750), 0x004B00u);
}

// A smaller panel is drawn apart too. What is turned reads its picture between pixels: a part drawn beside the panel
// must give the same pixels as the whole picture drawn at once, and so must what lies over and under the panel.
TEST_F(PaintingTest, ATurnedPictureAcrossASmallPanelsEdgeShowsAsTheWholeSceneDrawnAtOnce) {
  page->SetBackgroundColor(kit::BLACK);
  CElement* shaded = AddBox(GetRootControl().GetPageLayer(), {0, 0, 1024, 768}, 0xB4000000);
  AddBox(shaded, {300, 200, 700, 500}, 0xFF17191E);  // an eighth to a quarter of the screen
  AddBox(shaded, {320, 220, 420, 320}, 0x8000FF00);
  std::vector<kit::Pixel> pixels(64 * 64);
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = kit::BLACK | static_cast<kit::Pixel>(i * 0x010307 % 0xFFFFFF);
  for (const kit::IntRect& place : {kit::IntRect{660, 300, 724, 364}, kit::IntRect{250, 450, 314, 514}}) {
    CElement* turned = AddBox(shaded, place);
    turned->SetImagePixels({reinterpret_cast<const uint8_t*>(pixels.data()), pixels.size() * sizeof(kit::Pixel)}, {});
    turned->SetDrawImage(true);
    turned->SetPivotX(32);
    turned->SetPivotY(32);
    turned->SetRotation(30);
  }
  paint.InvalidateScreen();
  Settle();

  kit::Bitmap whole(1024, 768);
  kit::Canvas canvas(whole);
  paint.GetScreenElement()->Draw(canvas, paint.GetScreenRect());
  EXPECT_TRUE(std::ranges::equal(paint.GetScreenBitmap().Pixels(), whole.Pixels()));
}
