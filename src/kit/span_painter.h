// Puts a paint's colour or gradient on runs of pixels, through the clip. Shapes and text all end here.
#pragma once

#include <optional>

#include "kit/bitmap.h"
#include "kit/mask.h"
#include "kit/paint.h"

namespace kit {

// Where a canvas may draw. The rectangle lies within the bitmap and, when there is one, within the mask.
struct DrawTarget {
  Bitmap& bitmap;
  IntRect clip;
  const Mask* clipMask;
};

class SpanPainter {
 public:
  // The matrix places the gradient.
  SpanPainter(const DrawTarget& target, const Paint& paint, const Matrix& matrix);

  void FillRun(int x, int y, int count, uint8_t coverage);
  void FillRun(int x, int y, int count, const uint8_t* coverages);
  void FillRect(const IntRect& rect);
  void FillMask(const Mask& mask, int dx, int dy);

 private:
  bool IsPlain() const { return target_.clipMask == nullptr && !gradient_; }
  IntRect ClipRun(int x, int y, int count) const { return target_.clip.Intersection({x, y, x + count, y + 1}); }
  Pixel GradientAt(int x, int y) const;
  void FillPixel(int x, int y, uint8_t coverage);

  DrawTarget target_;
  Pixel color_;
  std::optional<RadialGradient> gradient_;
  Matrix deviceToGradient_;
};

}  // namespace kit
