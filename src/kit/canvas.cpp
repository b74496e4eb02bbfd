#include "kit/canvas.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "kit/bitmap_painter.h"
#include "kit/glyph_cache.h"
#include "kit/path.h"
#include "kit/pixel_rows.h"
#include "kit/span_painter.h"
#include "kit/square_root.h"

namespace kit {
namespace {

constexpr float PIXELS_PER_ADVANCE_UNIT = 1.0f / (1 << 16);

float DeviceStrokeWidth(const Paint& paint, const Matrix& matrix) {
  if (!(paint.strokeWidth > 0)) return 1;
  const float areaScale = matrix.Determinant();
  return paint.strokeWidth * SquareRoot(std::max(areaScale, -areaScale));
}

// The square around the corners of a round rectangle, as FillRoundRectByCorners rasterized it last. Most frames on a
// screen share their shape, which then is rasterized once.
struct CornerSquare {
  Rect rect;  // within the square
  float radius = 0;
  float strokeWidth = 0;  // 0 for a fill
  Mask mask;
};
constexpr size_t KEPT_CORNER_SQUARES = 4;
constexpr float MAX_CORNER_SQUARE_RADIUS = 64;
constexpr float MAX_CORNER_SQUARE_PLACE = 1 << 20;
CornerSquare keptCornerSquares[KEPT_CORNER_SQUARES];
size_t nextCornerSquare = 0;

const Mask& CornerSquareMask(const Rect& rect, float radius, float strokeWidth, int size) {
  for (const CornerSquare& kept : keptCornerSquares) {
    if (kept.rect == rect && kept.radius == radius && kept.strokeWidth == strokeWidth &&
        !kept.mask.Bounds().IsEmpty()) {
      return kept.mask;
    }
  }
  CornerSquare& square = keptCornerSquares[nextCornerSquare++ % KEPT_CORNER_SQUARES];
  square = {rect, radius, strokeWidth, Mask(IntRect::FromSize(0, 0, size, size))};
  const Path path =
      strokeWidth > 0 ? Path::RoundRect(rect, radius).Stroked(strokeWidth) : Path::RoundRect(rect, radius);
  Mask& mask = square.mask;
  path.Rasterize(mask.Bounds(),
                 [&mask](int x, int y, int count, uint8_t coverage) { std::fill_n(mask.At(x, y), count, coverage); });
  return square.mask;
}

// The corners of a blurred round rectangle, as FillBlurredRoundRect blurred them last. A frame's shadow has the same
// shape at each repaint of the frame, and most frames on a screen share it.
struct BlurredCorners {
  int width = 0;
  int height = 0;
  float radius = 0;
  Blur blur;
  Mask mask;
};
constexpr size_t KEPT_BLURRED_CORNERS = 4;
BlurredCorners keptBlurredCorners[KEPT_BLURRED_CORNERS];
size_t nextBlurredCorners = 0;

const Mask& BlurredCornerMask(int width, int height, float radius, const Blur& blur) {
  for (const BlurredCorners& kept : keptBlurredCorners) {
    if (kept.width == width && kept.height == height && kept.radius == radius && kept.blur.radius == blur.radius &&
        kept.blur.style == blur.style && !kept.mask.Bounds().IsEmpty()) {
      return kept.mask;
    }
  }
  BlurredCorners& corners = keptBlurredCorners[nextBlurredCorners++ % KEPT_BLURRED_CORNERS];
  const IntRect small = IntRect::FromSize(0, 0, width, height);
  corners = {width, height, radius, blur, Path::RoundRect(ToRect(small), radius).ToMask(small).Blurred(blur)};
  return corners.mask;
}

float Advance(char32_t codePoint, const Paint& paint) {
  return static_cast<float>(FindGlyph(codePoint, paint).advance) * PIXELS_PER_ADVANCE_UNIT;
}

}  // namespace

Canvas::Canvas(Bitmap& target) : target_(&target), state_{.matrix = {}, .clip = target.Bounds()} {}

DrawTarget Canvas::Clipped() {
  return {*target_, state_.clip, state_.clipMaskCount == 0 ? nullptr : &clipMasks_.back()};
}

void Canvas::Save() { saved_.push_back(state_); }

void Canvas::Restore() {
  if (saved_.empty()) return;
  state_ = saved_.back();
  saved_.pop_back();
  clipMasks_.resize(state_.clipMaskCount);
}

void Canvas::Translate(float dx, float dy) { state_.matrix = state_.matrix * Matrix::Translation(dx, dy); }

void Canvas::Scale(float x, float y) { state_.matrix = state_.matrix * Matrix::Scaling(x, y); }

void Canvas::Rotate(float degrees, Point pivot) { state_.matrix = state_.matrix * Matrix::Rotation(degrees, pivot); }

void Canvas::ClipRect(const Rect& rect) {
  if (rect.IsEmpty()) {
    state_.clip = {};
  } else if (state_.matrix.IsAxisAligned()) {
    state_.clip = state_.clip.Intersection(Round(state_.matrix.MapRect(rect)));
  } else {
    ClipPath(Path::RoundRect(rect, 0).Transformed(state_.matrix));
  }
}

void Canvas::ClipPolygon(std::span<const Point> corners) {
  ClipPath(Path::Polygon(corners).Transformed(state_.matrix));
}

void Canvas::ClipPath(const Path& devicePath) {
  Mask mask = devicePath.ToMask(state_.clip);
  const IntRect bounds = mask.Bounds();
  if (const Mask* outer = Clipped().clipMask) {
    for (int y = bounds.top; y < bounds.bottom; ++y) {
      for (int x = bounds.left; x < bounds.right; ++x) {
        *mask.At(x, y) = CombineCoverage(*mask.At(x, y), *outer->At(x, y));
      }
    }
  }
  clipMasks_.push_back(std::move(mask));
  state_.clip = bounds;
  state_.clipMaskCount = clipMasks_.size();
}

void Canvas::FillPath(const Path& devicePath, const Paint& paint) {
  SpanPainter painter(Clipped(), paint, state_.matrix);
  if (const int reach = BlurReach(paint.blur); reach != 0) {
    return painter.FillMask(devicePath.ToMask(state_.clip.Grown(reach)).Blurred(paint.blur), 0, 0);
  }
  devicePath.Rasterize(
      state_.clip, [&painter](int x, int y, int count, uint8_t coverage) { painter.FillRun(x, y, count, coverage); });
}

void Canvas::StrokePath(const Path& path, const Paint& paint) {
  const float width = DeviceStrokeWidth(paint, state_.matrix);
  // A pen of odd width is sharp when it runs through pixel centres.
  const float shift = !paint.antiAlias && Round(width) % 2 == 1 ? 0.5f : 0;
  FillPath(path.Transformed(Matrix::Translation(shift, shift) * state_.matrix).Stroked(width), paint);
}

// Along its straight sides a round rectangle, filled or stroked, is the same all along, so only a square around its
// corners is rasterized, with one row and one column between them that are then repeated. Frames would otherwise cost a
// rasterization of their whole outline at every repaint. False, with nothing drawn, for a rectangle too small for it,
// and for large corners and far-off rectangles, which are rare.
bool Canvas::FillRoundRectByCorners(const Rect& deviceRect, float radius, float strokeWidth, const Paint& paint) {
  const auto isNear = [](float coordinate) { return std::abs(coordinate) < MAX_CORNER_SQUARE_PLACE; };
  if (!(radius <= MAX_CORNER_SQUARE_RADIUS) || !(strokeWidth <= MAX_CORNER_SQUARE_RADIUS) ||
      !std::ranges::all_of(std::array{deviceRect.left, deviceRect.top, deviceRect.right, deviceRect.bottom}, isNear)) {
    return false;
  }
  const int margin = static_cast<int>(std::ceil(strokeWidth)) + 1;
  const IntRect area = RoundOut(deviceRect).Grown(margin);
  // The pen reaches as far into the rectangle as it reaches out of it.
  const int corner = 2 * margin + static_cast<int>(std::ceil(std::max(radius, 0.0f))) + 1;
  const int size = 2 * corner + 1;
  const int extraWidth = area.Width() - size, extraHeight = area.Height() - size;
  if (extraWidth <= 0 || extraHeight <= 0) return false;

  const Rect inSquare = {deviceRect.left - area.left, deviceRect.top - area.top,
                         deviceRect.right - area.left - extraWidth, deviceRect.bottom - area.top - extraHeight};
  const Mask& mask = CornerSquareMask(inSquare, radius, strokeWidth, size);
  if (mask.Bounds().IsEmpty()) return false;

  SpanPainter painter(Clipped(), paint, state_.matrix);
  const IntRect rows = area.Intersection(state_.clip);
  for (int y = rows.top; y < rows.bottom; ++y) {
    const int row = y - area.top;
    const int maskY = row < corner ? row : std::max(corner, row - extraHeight);
    painter.FillRun(area.left, y, corner, mask.At(0, maskY));
    painter.FillRun(area.left + corner, y, extraWidth + 1, *mask.At(corner, maskY));
    painter.FillRun(area.left + corner + extraWidth + 1, y, corner, mask.At(corner + 1, maskY));
  }
  return true;
}

// Away from its corners a blurred rectangle is the same all along, so only the corners are blurred, with one row and
// one column between them that are then repeated. A dialog's shadow would otherwise cost a blur of its whole area.
void Canvas::FillBlurredRoundRect(const Rect& deviceRect, float radius, const Paint& paint) {
  const IntRect rect = Round(deviceRect);
  const int reach = BlurReach(paint.blur);
  const int corner = std::max(Round(radius), 0) + reach + 1;
  const int width = std::min(rect.Width(), 2 * corner + 1);
  const int height = std::min(rect.Height(), 2 * corner + 1);
  const Mask& mask = BlurredCornerMask(width, height, radius, paint.blur);
  if (mask.Bounds().IsEmpty()) return;

  const int middleX = width / 2, extraWidth = rect.Width() - width;
  const int middleY = height / 2, extraHeight = rect.Height() - height;
  SpanPainter painter(Clipped(), paint, state_.matrix);
  const IntRect area = rect.Grown(reach).Intersection(state_.clip);
  for (int y = area.top; y < area.bottom; ++y) {
    const int row = y - rect.top;
    const int maskY = row < middleY ? row : std::max(middleY, row - extraHeight);
    painter.FillRun(rect.left - reach, y, reach + middleX, mask.At(-reach, maskY));
    painter.FillRun(rect.left + middleX, y, extraWidth, *mask.At(middleX, maskY));
    painter.FillRun(rect.left + middleX + extraWidth, y, width - middleX + reach, mask.At(middleX, maskY));
  }
}

void Canvas::DrawPaint(const Paint& paint) { SpanPainter(Clipped(), paint, state_.matrix).FillRect(state_.clip); }

void Canvas::DrawRect(const Rect& rect, const Paint& paint) { DrawRoundRect(rect, 0, paint); }

void Canvas::DrawRoundRect(const Rect& rect, float radius, const Paint& paint) {
  if (rect.IsEmpty()) return;
  if (paint.style == PaintStyle::Stroke) {
    const float width = DeviceStrokeWidth(paint, state_.matrix);
    // What StrokePath does to a pen of odd width.
    const float shift = !paint.antiAlias && Round(width) % 2 == 1 ? 0.5f : 0;
    const Rect shifted = state_.matrix.MapRect(rect).Moved(shift, shift);
    if (state_.matrix.IsTranslation() && BlurReach(paint.blur) == 0 &&
        FillRoundRectByCorners(shifted, radius, width, paint)) {
      return;
    }
    return StrokePath(Path::RoundRect(rect, radius), paint);
  }

  const Matrix& matrix = state_.matrix;
  const Rect deviceRect = matrix.MapRect(rect);
  if (BlurReach(paint.blur) != 0) {
    if (matrix.IsTranslation()) return FillBlurredRoundRect(deviceRect, radius, paint);
  } else if (radius <= 0 && matrix.IsAxisAligned() && (!paint.antiAlias || ToRect(Round(deviceRect)) == deviceRect)) {
    return SpanPainter(Clipped(), paint, matrix).FillRect(Round(deviceRect));
  } else if (matrix.IsTranslation() && FillRoundRectByCorners(deviceRect, radius, 0, paint)) {
    return;
  }
  FillPath(Path::RoundRect(rect, radius).Transformed(matrix), paint);
}

void Canvas::DrawLine(Point from, Point to, const Paint& paint) {
  const Point a = state_.matrix.Map(from);
  const Point b = state_.matrix.Map(to);
  if (paint.antiAlias || BlurReach(paint.blur) != 0 || (a.x != b.x && a.y != b.y)) {
    const Point ends[] = {from, to};
    return DrawPolyline(ends, paint);
  }
  const float half = std::max(DeviceStrokeWidth(paint, state_.matrix), 1.0f) / 2;
  const Rect bar = a.x == b.x ? Rect{a.x - half, std::min(a.y, b.y), a.x + half, std::max(a.y, b.y)}
                              : Rect{std::min(a.x, b.x), a.y - half, std::max(a.x, b.x), a.y + half};
  SpanPainter(Clipped(), paint, state_.matrix).FillRect(Round(bar));
}

void Canvas::DrawPolyline(std::span<const Point> points, const Paint& paint) {
  StrokePath(Path::Polyline(points), paint);
}

void Canvas::DrawBitmap(const Bitmap& bitmap, Point topLeft, const Paint& paint) {
  PaintBitmap(Clipped(), bitmap, bitmap.Bounds(), state_.matrix * Matrix::Translation(topLeft.x, topLeft.y), paint);
}

void Canvas::DrawBitmapRect(const Bitmap& bitmap, const Rect& destination, const Paint& paint) {
  DrawBitmapRect(bitmap, bitmap.Bounds(), destination, paint);
}

void Canvas::DrawBitmapRect(const Bitmap& bitmap, const IntRect& source, const Rect& destination, const Paint& paint) {
  if (source.IsEmpty() || destination.IsEmpty()) return;
  const Rect from = ToRect(source);
  const Matrix placement = Matrix::Translation(destination.left, destination.top) *
                           Matrix::Scaling(destination.Width() / from.Width(), destination.Height() / from.Height()) *
                           Matrix::Translation(-from.left, -from.top);
  PaintBitmap(Clipped(), bitmap, source.Intersection(bitmap.Bounds()), state_.matrix * placement, paint);
}

void Canvas::DrawText(std::u16string_view text, Point origin, const Paint& paint) {
  if (paint.textAlign != TextAlign::Left) {
    float width = 0;
    for (std::u16string_view rest = text; !rest.empty();) width += Advance(TakeCodePoint(rest), paint);
    origin.x -= paint.textAlign == TextAlign::Center ? width / 2 : width;
  }
  while (!text.empty()) {
    const char32_t codePoint = TakeCodePoint(text);
    DrawGlyph(codePoint, origin, paint);
    origin.x += Advance(codePoint, paint);
  }
}

void Canvas::DrawGlyph(char32_t codePoint, Point origin, const Paint& paint) {
  const Matrix placement = state_.matrix * Matrix::Translation(origin.x, origin.y);
  if (!placement.IsTranslation()) return FillPath(GetGlyphPath(codePoint, paint).Transformed(placement), paint);

  SpanPainter painter(Clipped(), paint, state_.matrix);
  const Mask& mask = FindGlyph(codePoint, paint).mask;
  if (BlurReach(paint.blur) == 0) {
    painter.FillMask(mask, Round(placement.dx), Round(placement.dy));
  } else {
    painter.FillMask(mask.Blurred(paint.blur), Round(placement.dx), Round(placement.dy));
  }
}

}  // namespace kit
