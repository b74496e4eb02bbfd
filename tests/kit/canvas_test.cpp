#include "kit/canvas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <random>
#include <utility>

#include "gui/files/kit_file.h"
#include "kit/pixel_checks.h"
#include "kit/pixel_rows.h"
#include "kit/typeface.h"
#include "sandbox/host/sanitizer.h"
#include "sandbox/machine.h"

namespace kit {
namespace {

constexpr Color RED = 0xFFFF0000;
constexpr Color BLUE = 0xFF0000FF;

class CanvasTest : public testing::Test {
 protected:
  // Text is drawn with the built-in face, which the file layer gives.
  CanvasTest() { SetFileSource(&KitFiles()); }

  // A shape symmetric about the middle gives itself back when turned half round, which draws it the long way. It is
  // drawn twice, the second time from what the canvas kept of the first.
  void ExpectAsDrawnTurned(const Rect& rect, float radius, const Paint& paint) {
    Bitmap whole(100, 100);
    Canvas turned(whole);
    turned.Rotate(180, {50, 50});
    turned.DrawRoundRect(rect, radius, paint);
    for (int repeat = 0; repeat < 2; ++repeat) {
      bitmap.Clear();
      canvas.DrawRoundRect(rect, radius, paint);
      EXPECT_LE(Distance(bitmap.Pixels(), whole.Pixels()), 2);
    }
  }

  sandbox::Machine machine;
  Bitmap bitmap{100, 100};
  Canvas canvas{bitmap};
};

Pixel ExactOver(Pixel source, Pixel destination, int alpha) {
  const double kept = 1 - AlphaOf(source) * alpha / (255.0 * 255);
  Pixel result = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    result |= std::lround((source >> shift & 0xFF) * alpha / 255.0 + (destination >> shift & 0xFF) * kept) << shift;
  }
  return result;
}

// Red on the left, blue on the right.
Bitmap Halves(int width, int height) {
  Bitmap halves(width, height);
  halves.Clear(BLUE);
  Canvas(halves).DrawRect(ToRect({0, 0, width / 2, height}), {.color = RED});
  return halves;
}

TEST_F(CanvasTest, SourceOverIsCloseToExactAcrossTransparentOpaqueAndMixedRuns) {
  std::mt19937 random(1);
  Bitmap source(99, 100);
  for (size_t i = 0; i < source.Pixels().size(); ++i) {
    // Long runs that the fast paths take, now and then spoilt by a single pixel.
    const Color runs[] = {0, static_cast<Color>(random()) | BLACK, static_cast<Color>(random())};
    source.Pixels()[i] = Premultiply(runs[i % 53 == 0 ? 2 : i / 41 % 3]);
  }
  for (const uint8_t alpha : {255, 100}) {
    bitmap.Clear(0xFF4080C0);
    canvas.DrawBitmap(source, {1, 0}, {.color = WithAlpha(BLACK, alpha)});
    for (int i = 0; i < 99 * 100; ++i) {
      const Pixel from = source.Pixels()[i], result = bitmap.At(i % 99 + 1, i / 99);
      const bool exact = from == 0 || (from >= BLACK && alpha == 255);
      ASSERT_LE(Distance(result, ExactOver(from, 0xFF4080C0, alpha)), exact ? 0 : 2) << i;
      ASSERT_EQ(AlphaOf(result), 255);
    }
  }
}

// A translucent fill over a flat ground reuses the blend of the pixels before: each pixel must still be what its own
// blend gives, where the ground changes for a single pixel, at a run's first and last pixels, and in a short tail.
TEST_F(CanvasTest, ATranslucentFillBlendsEachPixelAsItsOwnAcrossFlatAndBrokenGround) {
  constexpr Color FILL = 0x80336699;
  std::mt19937 random(2);
  for (Pixel& pixel : bitmap.Pixels()) pixel = 0xFF4080C0;
  for (int spoilt = 0; spoilt < 300; ++spoilt) bitmap.Pixels()[random() % bitmap.Pixels().size()] = random() | BLACK;
  const std::vector<Pixel> ground(bitmap.Pixels().begin(), bitmap.Pixels().end());
  const IntRect area = {1, 0, 98, 100};  // neither end on a vector's bound
  canvas.DrawRect(ToRect(area), {.color = FILL});
  for (int y = 0; y < 100; ++y) {
    for (int x = 0; x < 100; ++x) {
      const Pixel beneath = ground[y * 100 + x];
      ASSERT_EQ(bitmap.At(x, y), area.Contains(x, y) ? Over(Premultiply(FILL), beneath) : beneath) << x << "," << y;
    }
  }
}

// Text is a colour through a mask of coverages, four at a time: every pixel must be what its own fade and blend give,
// for clear, partial and full coverage, on any ground, for an opaque and a translucent colour, and in a short tail.
TEST_F(CanvasTest, ACoveredRowFadesEachPixelByItsOwnCoverage) {
  constexpr int COUNT = 203;
  std::mt19937 random(3);
  std::vector<uint8_t> coverages(COUNT);
  std::vector<Pixel> ground(COUNT);
  for (int i = 0; i < COUNT; ++i) {
    const uint8_t kinds[] = {0, 255, static_cast<uint8_t>(random())};
    coverages[i] = i / 8 % 5 == 0 ? 0 : kinds[random() % 3];
    ground[i] = Premultiply(static_cast<Color>(random()) | (i % 2 ? BLACK : 0));
  }
  for (const Color color : {RED, Color{0x80336699}}) {
    std::vector<Pixel> row = ground;
    FillRowCovered(row.data(), coverages.data(), COUNT, Premultiply(color));
    for (int i = 0; i < COUNT; ++i) {
      const Pixel expected = coverages[i] == 0 ? ground[i] : Over(Faded(Premultiply(color), coverages[i]), ground[i]);
      ASSERT_EQ(row[i], expected) << i;
    }
  }
}

// Sixteen pixels are tested at a time: a lone pixel on either side of a block's bound, at the ends, or none at all.
TEST_F(CanvasTest, TheClearEndsOfARowAreFoundWhereverItsFirstAndLastPixelsLie) {
  for (const int count : {0, 1, 15, 16, 17, 40, 64}) {
    for (int lone = -1; lone < count; ++lone) {
      std::vector<Pixel> row(count, 0);
      if (lone >= 0) row[lone] = 0x01000000;
      EXPECT_EQ(ClearAtStart(row.data(), count), lone < 0 ? count : lone) << count << " " << lone;
      EXPECT_EQ(ClearAtEnd(row.data(), count), lone < 0 ? count : count - 1 - lone) << count << " " << lone;
    }
  }
}

TEST_F(CanvasTest, AnOpaqueBitmapHidesWhatIsBelowWhateverItsAlphaBytes) {
  Bitmap source(10, 10);
  source.SetOpaque(true);
  bitmap.Clear(WHITE);
  canvas.DrawBitmap(source, {0, 0});
  canvas.DrawBitmap(source, {20, 0}, {.color = 0x80000000});
  canvas.DrawBitmapRect(source, {40, 0, 60, 20});
  EXPECT_EQ(bitmap.At(9, 9), BLACK);
  EXPECT_LE(Distance(bitmap.At(25, 5), 0xFF7F7F7F), 1);
  EXPECT_EQ(bitmap.At(59, 19), BLACK);
}

TEST_F(CanvasTest, RestoreUndoesTransformsAndClips) {
  canvas.Save();
  canvas.Scale(2, 2);
  canvas.ClipRect({5, 5, 20, 20});
  canvas.DrawRect({0, 10, 15, 50}, {});
  EXPECT_EQ(InkBounds(bitmap), (IntRect{10, 20, 30, 40}));
  canvas.Restore();
  canvas.Restore();
  canvas.DrawRect({-5, -5, 200, 200}, {});
  EXPECT_EQ(InkArea(bitmap), 100 * 100);
}

TEST_F(CanvasTest, PolygonClipsIntersectAndApplyToShapesAndBitmaps) {
  const Point upperLeft[] = {{0, 0}, {100, 0}, {0, 100}}, upperRight[] = {{0, 0}, {100, 0}, {100, 100}};
  canvas.ClipPolygon(upperLeft);
  {
    const CanvasScope scope(canvas);
    canvas.ClipPolygon(upperRight);
    canvas.DrawPaint({});
    EXPECT_NEAR(InkArea(bitmap), 2500, 5);
  }
  bitmap.Clear();
  canvas.DrawBitmap(Halves(100, 100), {0, 0});
  EXPECT_NEAR(InkArea(bitmap), 5000, 5);
  EXPECT_EQ(bitmap.At(60, 10), BLUE);
}

TEST_F(CanvasTest, ShapesCoverTheirArea) {
  const Point corner[] = {{10, 10}, {90, 10}, {90, 10}, {90, 70}};
  const Paint pen = {.style = PaintStyle::Stroke, .strokeWidth = 2, .antiAlias = true};
  const struct {
    std::function<void()> draw;
    double area;
    IntRect bounds;
  } cases[] = {
      {[&] {
         canvas.DrawRect({10.5f, 10, 20, 20}, {.antiAlias = true});
       },
       95,
       {10, 10, 20, 20}},
      {[&] {
         canvas.DrawRect({10.6f, 10, 20, 20}, {});
       },
       90,
       {11, 10, 20, 20}},
      {[&] {
         canvas.DrawRoundRect({10, 10, 90, 90}, 500, {});
       },
       std::numbers::pi * 1600,
       {10, 10, 90, 90}},
      {[&] {
         canvas.DrawRect({10, 10, 90, 50}, pen);
       },
       480,
       {9, 9, 91, 51}},
      {[&] {
         canvas.DrawRoundRect({10, 10, 90, 90}, 40, pen);
       },
       std::numbers::pi * 160,
       {9, 9, 91, 91}},
      {[&] {
         canvas.DrawLine({99, 0}, {99, 40}, {});
       },
       40,
       {99, 0, 100, 40}},
      {[&] {
         canvas.DrawLine({0, 1}, {50, 1}, {.strokeWidth = 3});
       },
       150,
       {0, 0, 50, 3}},
      {[&] {
         canvas.DrawLine({10, 10}, {40, 50}, pen);
       },
       100,
       {9, 9, 41, 51}},
      {[&] { canvas.DrawPolyline(corner, pen); }, 280, {10, 9, 91, 70}},
  };
  for (const auto& shape : cases) {
    SCOPED_TRACE(&shape - cases);
    bitmap.Clear();
    shape.draw();
    EXPECT_NEAR(InkArea(bitmap), shape.area, shape.area / 60);
    EXPECT_EQ(InkBounds(bitmap), shape.bounds);
  }
}

// A part of a picture, scaled, repeats its own edges: nothing around it may bleed in at any side, also where the
// bitmap's edge or the run's length cuts what is drawn of it.
TEST_F(CanvasTest, AScaledPartOfAPictureTakesNothingFromAroundIt) {
  constexpr IntRect PART = {10, 2, 20, 10};
  Bitmap picture(30, 14);
  picture.Clear(RED);
  for (int y = PART.top; y < PART.bottom; ++y) std::fill(picture.Row(y) + PART.left, picture.Row(y) + PART.right, BLUE);
  const Rect destinations[] = {{0, 0, 40, 40}, {3, 5, 40, 31}, {1, 0, 7, 99}, {0, 0, 300, 13}, {-200, 0, 100, 40}};
  for (const Rect& destination : destinations) {
    SCOPED_TRACE(testing::Message() << destination.left << ", " << destination.right);
    bitmap.Clear();
    canvas.DrawBitmapRect(picture, PART, destination);
    const IntRect shown = Round(destination).Intersection(bitmap.Bounds());
    for (int y = shown.top; y < shown.bottom; ++y) {
      const auto isPart = [](Pixel pixel) { return pixel == BLUE; };
      ASSERT_TRUE(std::all_of(bitmap.Row(y) + shown.left, bitmap.Row(y) + shown.right, isPart)) << "row " << y;
    }
  }
}

TEST_F(CanvasTest, BitmapsAreCutScaledAndTurned) {
  const Bitmap halves = Halves(20, 10);
  canvas.DrawBitmapRect(halves, {10, 0, 20, 10}, {0, 0, 40, 40});
  EXPECT_EQ(bitmap.At(0, 0), BLUE) << "nothing bleeds in from outside the source rectangle";
  EXPECT_EQ(InkArea(bitmap), 1600);

  canvas.DrawBitmapRect(halves, {0, 0, 100, 100});
  EXPECT_EQ(bitmap.At(0, 0), RED);
  EXPECT_LE(Distance(bitmap.At(49, 50), 0xFF990066), 2);

  bitmap.Clear();
  canvas.Rotate(90, {50, 50});
  canvas.DrawBitmap(halves, {40, 45});
  EXPECT_EQ(InkBounds(bitmap), (IntRect{45, 40, 55, 60}));
  EXPECT_EQ(bitmap.At(50, 40), RED);

  bitmap.Clear();
  canvas.Rotate(-60, {50, 50});
  canvas.DrawBitmap(halves, {40, 45});
  EXPECT_NEAR(InkArea(bitmap), 200, 2);
  EXPECT_EQ(bitmap.At(56, 53), BLUE);
}

TEST_F(CanvasTest, RotationsAreAccurateAtEveryAngle) {
  for (float degrees = -720; degrees <= 720; degrees += 7.5f) {
    const Point turned = Matrix::Rotation(degrees, {}).Map({1000, 0});
    EXPECT_NEAR(turned.x, 1000 * std::cos(degrees * std::numbers::pi / 180), 0.01);
    EXPECT_NEAR(turned.y, 1000 * std::sin(degrees * std::numbers::pi / 180), 0.01);
  }
}

TEST_F(CanvasTest, BlurStylesKeepTheRightSideOfTheEdge) {
  const struct {
    BlurStyle style;
    int outside, inside, middle;
  } cases[] = {{BlurStyle::Normal, 113, 142, 255},
               {BlurStyle::Solid, 113, 255, 255},
               {BlurStyle::Outer, 113, 0, 0},
               {BlurStyle::Inner, 0, 142, 255}};
  for (const auto& [style, outside, inside, middle] : cases) {
    bitmap.Clear();
    canvas.DrawRoundRect({20, 20, 80, 80}, 6, {.blur = {8, style}});
    EXPECT_NEAR(AlphaOf(bitmap.At(19, 50)), outside, 4);
    EXPECT_NEAR(AlphaOf(bitmap.At(20, 50)), inside, 4);
    EXPECT_EQ(AlphaOf(bitmap.At(50, 50)), middle);
    EXPECT_EQ(bitmap.At(11, 50), 0u);
  }
}

TEST_F(CanvasTest, TheShortCutForShadowsGivesWhatAFullBlurDoes) {
  for (const Rect& rect : {Rect{15, 25, 85, 75}, Rect{45, 10, 55, 90}, Rect{-20, 40, 120, 60}}) {
    for (const auto& [radius, paint] :
         {std::pair{4.0f, Paint{.blur = {8, BlurStyle::Outer}}}, std::pair{7.0f, Paint{.blur = {8, BlurStyle::Outer}}},
          std::pair{4.0f, Paint{.blur = {8, BlurStyle::Normal}}}}) {
      SCOPED_TRACE(testing::Message() << rect.left << " " << radius << " " << static_cast<int>(paint.blur.style));
      ExpectAsDrawnTurned(rect, radius, paint);
    }
  }
}

TEST_F(CanvasTest, RoundRectanglesDrawnByTheirCornersMatchTheWholeOutline) {
  const Rect rects[] = {
      {15, 25, 85, 75}, {14.5f, 24.5f, 85.5f, 75.5f}, {10.25f, 40, 89.75f, 60}, {-20.5f, 44.5f, 120.5f, 55.5f}};
  for (const Rect& rect : rects) {
    for (const float radius : {0.0f, 4.0f, 7.5f}) {
      for (const Paint& paint :
           {Paint{.color = RED}, Paint{.color = BLUE, .style = PaintStyle::Stroke, .strokeWidth = 1},
            Paint{.color = RED, .style = PaintStyle::Stroke, .strokeWidth = 3}}) {
        SCOPED_TRACE(testing::Message() << rect.left << " " << radius << " " << paint.strokeWidth);
        ExpectAsDrawnTurned(rect, radius, paint);
      }
    }
  }
}

TEST_F(CanvasTest, GradientsFadeFromTheirCentre) {
  canvas.Translate(10, 0);
  canvas.DrawPaint({.gradient = RadialGradient{{0.5f, 0.5f}, 50, RED, WithAlpha(RED, 0)}});
  EXPECT_EQ(bitmap.At(10, 0), RED);
  EXPECT_LE(Distance(bitmap.At(25, 20), 0x80800000), 1);
  EXPECT_EQ(bitmap.At(70, 0), 0u);
}

TEST_F(CanvasTest, TheColourMatrixWorksOnStraightColours) {
  const ColorMatrix redToGreenPlusBlue = {0, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 64, 0, 0, 0, 1, 0};
  Bitmap source(2, 1);
  source.Row(0)[0] = Premultiply(0x80FF0000);
  canvas.DrawBitmap(source, {0, 0}, {.colorMatrix = &redToGreenPlusBlue});
  EXPECT_EQ(bitmap.At(0, 0), Premultiply(0x8000FF40));
  EXPECT_EQ(bitmap.At(1, 0), 0u);
}

// The sanitizers are the check here.
TEST_F(CanvasTest, AbsurdGeometryAndEmptyBitmapsAreHarmless) {
  Bitmap none(-1, 5);
  Canvas nowhere(none);
  const Bitmap halves = Halves(4, 4);
  for (Canvas* target : {&canvas, &nowhere}) {
    for (const float v : {0.0f, -3.0f, 1e-9f, 1e30f, -1e30f, std::numeric_limits<float>::quiet_NaN()}) {
      const CanvasScope scope(*target);
      for (int pass = 0; pass < 3; ++pass) {
        target->DrawRoundRect({-v, -v, v, v}, v, {.blur = {v}});
        target->DrawRoundRect({0, 0, v, 9}, 4, {.style = PaintStyle::Stroke, .strokeWidth = v});
        target->DrawLine({v, 0}, {5, v}, {});
        target->DrawPolyline({}, {});
        target->DrawBitmapRect(halves, {-2, -2, 9, 9}, {0, 0, v, v});
        target->DrawBitmap(Bitmap(), {v, v});
        target->DrawText(u"A", {v, v}, {.textSize = v});
        pass == 0 ? target->Rotate(v, {v, 1}) : target->Scale(v, 2);
      }
      target->ClipPolygon({});
      target->DrawPaint({});
    }
  }
}

// While keeping is on, a freed bitmap's pixels serve the next bitmap of as many pixels, cleared; small ones come from
// the pool, and nothing is held once they are released.
TEST_F(CanvasTest, FreedPixelsWaitForTheNextBitmapOfTheirSize) {
  const sandbox::PoolUsage before = machine.Pool().Usage();
  KeepFreedPixels(true);
  for (const auto& [width, height, fromPool] : {std::tuple{200, 100, 1}, {100, 200, 0}, {20, 10, 1}, {20, 10, 1}}) {
    const uint64_t allocations = machine.Pool().Allocations();
    {
      Bitmap freed(200, 100);
      freed.Clear(RED);
    }
    Bitmap next(width, height);
    EXPECT_EQ(machine.Pool().Allocations() - allocations, fromPool) << width;
    EXPECT_TRUE(std::ranges::all_of(next.Pixels(), [](Pixel pixel) { return pixel == 0; }));
  }
  Bitmap last(200, 100);
  last = Bitmap();  // its pixels are kept
  ReleaseKeptPixels();
  KeepFreedPixels(false);
  EXPECT_EQ(machine.Pool().Usage(), before);
}

// A refused allocation first gives back what is kept, so that keeping never leaves a picture undrawn.
TEST_F(CanvasTest, KeptPixelsAreGivenBackWhenThePoolRefusesABitmap) {
  KeepFreedPixels(true);
  { Bitmap freed(200, 100); }
  const size_t keptBlocks = machine.Pool().Usage().blocks;
  machine.Pool().FailNth(1);
  const Bitmap wanted(100, 100);
  EXPECT_FALSE(wanted.IsEmpty());
  EXPECT_EQ(machine.Pool().Usage().blocks, keptBlocks);  // the kept block went, the new one came
  KeepFreedPixels(false);
}

TEST_F(CanvasTest, AStalePointerIntoKeptPixelsIsCaught) {
  if (!__asan_describe_address) GTEST_SKIP() << "only AddressSanitizer can tell";
  KeepFreedPixels(true);
  Pixel* stale = nullptr;
  {
    Bitmap freed(200, 100);
    stale = freed.Row(50);
  }
  EXPECT_DEATH(*static_cast<volatile Pixel*>(stale) = RED, "use-after-poison");
  KeepFreedPixels(false);
}

}  // namespace
}  // namespace kit
