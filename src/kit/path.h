// Outlines of lines and curves. FreeType's stroker and rasteriser turn them into anti-aliased runs of pixels.
#pragma once

#include <functional>
#include <span>
#include <vector>

#include "kit/geometry.h"
#include "kit/mask.h"

struct FT_Outline_;

namespace kit {

class Path {
 public:
  using RunHandler = std::function<void(int x, int y, int count, uint8_t coverage)>;

  static Path Polygon(std::span<const Point> corners);
  static Path Polyline(std::span<const Point> points);
  static Path RoundRect(const Rect& rect, float radius);
  static Path FromOutline(const FT_Outline_& outline);
  // What FromOutline(outline).Transformed(Matrix::Scaling(1, -1)).ToMask(clip) gives, with no path in between: a
  // font's outline has its y axis pointing up. The outline is turned upside down in place.
  static Mask FlippedOutlineToMask(FT_Outline_& outline, const IntRect& clip);

  Path Transformed(const Matrix& matrix) const;
  // The area that a pen of that width covers.
  Path Stroked(float width) const;
  IntRect Bounds() const;

  // Both fill by the non-zero rule, within the clip.
  void Rasterize(const IntRect& clip, const RunHandler& onRun) const;
  Mask ToMask(const IntRect& clip) const;

 private:
  class Outline;

  void Add(Point point, char tag);
  void EndContour();

  std::vector<Point> points_;
  std::vector<char> tags_;  // FreeType's: on the curve, or a control point
  std::vector<short> contourEnds_;
  bool open_ = false;
};

}  // namespace kit
