// Draws shapes, bitmaps and text into a bitmap, source-over, through a transform and a clip.
#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "kit/bitmap.h"
#include "kit/geometry.h"
#include "kit/mask.h"
#include "kit/paint.h"

namespace kit {

class Path;
struct DrawTarget;

class Canvas {
 public:
  // The target must outlive the canvas and keep its size.
  explicit Canvas(Bitmap& target);

  Bitmap& Target() { return *target_; }
  // Whether a bitmap lands pixel for pixel, only moved.
  bool IsTranslation() const { return state_.matrix.IsTranslation(); }

  // The transform and the clip. A Restore without a Save does nothing.
  void Save();
  void Restore();

  void Translate(float dx, float dy);
  void Scale(float x, float y);
  void Rotate(float degrees, Point pivot);

  // Both narrow the clip.
  void ClipRect(const Rect& rect);
  void ClipPolygon(std::span<const Point> corners);

  // Covers the whole clip.
  void DrawPaint(const Paint& paint);
  void DrawRect(const Rect& rect, const Paint& paint);
  // A radius of 0 or less gives a plain rectangle.
  void DrawRoundRect(const Rect& rect, float radius, const Paint& paint);
  // Lines are stroked whatever the paint's style, with butt ends and mitred joins.
  void DrawLine(Point from, Point to, const Paint& paint);
  void DrawPolyline(std::span<const Point> points, const Paint& paint);

  // Scaled and rotated bitmaps are filtered. The bitmap must not be the target.
  void DrawBitmap(const Bitmap& bitmap, Point topLeft, const Paint& paint = {});
  void DrawBitmapRect(const Bitmap& bitmap, const Rect& destination, const Paint& paint = {});
  void DrawBitmapRect(const Bitmap& bitmap, const IntRect& source, const Rect& destination, const Paint& paint = {});

  // One line of UTF-16 text. The origin lies on the baseline, at the end or middle that the paint's alignment names.
  void DrawText(std::u16string_view text, Point origin, const Paint& paint);
  void DrawGlyph(char32_t codePoint, Point origin, const Paint& paint);

 private:
  struct State {
    Matrix matrix;
    IntRect clip;
    size_t clipMaskCount = 0;  // the last of that many clipMasks_ applies, and covers all of `clip`
  };

  DrawTarget Clipped();
  void ClipPath(const Path& devicePath);
  void FillPath(const Path& devicePath, const Paint& paint);
  void StrokePath(const Path& path, const Paint& paint);
  void FillBlurredRoundRect(const Rect& deviceRect, float radius, const Paint& paint);
  bool FillRoundRectByCorners(const Rect& deviceRect, float radius, float strokeWidth, const Paint& paint);

  Bitmap* target_;
  State state_;
  std::vector<State> saved_;
  std::vector<Mask> clipMasks_;
};

// Saves a canvas's transform and clip for the length of a scope.
class CanvasScope {
 public:
  explicit CanvasScope(Canvas& canvas) : canvas_(canvas) { canvas_.Save(); }
  ~CanvasScope() { canvas_.Restore(); }
  CanvasScope(const CanvasScope&) = delete;
  CanvasScope& operator=(const CanvasScope&) = delete;

 private:
  Canvas& canvas_;
};

}  // namespace kit
