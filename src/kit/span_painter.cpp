#include "kit/span_painter.h"

#include "kit/pixel_rows.h"
#include "kit/square_root.h"

namespace kit {

SpanPainter::SpanPainter(const DrawTarget& target, const Paint& paint, const Matrix& matrix)
    : target_(target), color_(Premultiply(paint.color)) {
  if (paint.gradient && paint.gradient->radius > 0 && matrix.Determinant() != 0) {
    gradient_ = paint.gradient;
    deviceToGradient_ = Matrix::Translation(-gradient_->center.x, -gradient_->center.y) * matrix.Inverse();
  }
}

Pixel SpanPainter::GradientAt(int x, int y) const {
  const Point offset = deviceToGradient_.Map({static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f});
  const float distance = SquareRoot(offset.x * offset.x + offset.y * offset.y);
  const int weight = std::clamp(Round(distance / gradient_->radius * 256), 0, 256);
  return Premultiply(Mixed(gradient_->inner, gradient_->outer, weight));
}

void SpanPainter::FillPixel(int x, int y, uint8_t coverage) {
  if (target_.clipMask != nullptr) coverage = CombineCoverage(coverage, *target_.clipMask->At(x, y));
  if (coverage == 0) return;
  Pixel& pixel = target_.bitmap.Row(y)[x];
  pixel = Over(Faded(gradient_ ? GradientAt(x, y) : color_, coverage), pixel);
}

void SpanPainter::FillRun(int x, int y, int count, uint8_t coverage) {
  const IntRect run = ClipRun(x, y, count);
  if (run.IsEmpty()) return;
  if (IsPlain()) return FillRow(target_.bitmap.Row(y) + run.left, run.Width(), Faded(color_, coverage));
  for (int i = run.left; i < run.right; ++i) FillPixel(i, y, coverage);
}

void SpanPainter::FillRun(int x, int y, int count, const uint8_t* coverages) {
  const IntRect run = ClipRun(x, y, count);
  if (run.IsEmpty()) return;
  if (IsPlain()) {
    return FillRowCovered(target_.bitmap.Row(y) + run.left, coverages + (run.left - x), run.Width(), color_);
  }
  for (int i = run.left; i < run.right; ++i) {
    if (coverages[i - x] != 0) FillPixel(i, y, coverages[i - x]);
  }
}

void SpanPainter::FillRect(const IntRect& rect) {
  const IntRect area = rect.Intersection(target_.clip);
  for (int y = area.top; y < area.bottom; ++y) FillRun(area.left, y, area.Width(), uint8_t{255});
}

void SpanPainter::FillMask(const Mask& mask, int dx, int dy) {
  const IntRect area = mask.Bounds().Moved(dx, dy).Intersection(target_.clip);
  for (int y = area.top; y < area.bottom; ++y) FillRun(area.left, y, area.Width(), mask.At(area.left - dx, y - dy));
}

}  // namespace kit
