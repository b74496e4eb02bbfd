/*
 * Turns floating-point coordinates into whole pixels and builds, joins and inverts affine
 * matrices. The roundings and the outward box all go through Floor, so its limits hold for each of
 * them. Matrices compose from right to left: the right operand acts on a point first, which is why
 * rotation about a pivot and inversion have a translation as their last factor.
 */
#include "kit/geometry.h"

namespace kit {
namespace {

constexpr float COORDINATE_LIMIT = 1 << 24;
constexpr float RADIANS_PER_DEGREE = 3.14159265358979f / 180;

// The cosine and sine. Whole quarter turns are taken out first, which keeps them exact and the series short.
Point UnitVector(float degrees) {
  // For 100 degrees this takes out 1 quarter and leaves 10 degrees; -90 gives -1, which the mask
  // below turns into case 3.
  const int quarters = Round(degrees / 90);
  const float a = std::clamp(degrees - static_cast<float>(quarters) * 90, -45.0f, 45.0f) * RADIANS_PER_DEGREE;
  const float a2 = a * a;
  const float sine = a * (1 - a2 / 6 * (1 - a2 / 20 * (1 - a2 / 42)));
  const float cosine = 1 - a2 / 2 * (1 - a2 / 12 * (1 - a2 / 30 * (1 - a2 / 56)));
  switch (quarters & 3) {
    case 0: return {cosine, sine};
    case 1: return {-sine, cosine};
    case 2: return {-cosine, -sine};
    default: return {sine, -cosine};
  }
}

}  // namespace

int Floor(float value) {
  // Written so that a NaN takes the lower limit too.
  const float limited = value > -COORDINATE_LIMIT ? std::min(value, COORDINATE_LIMIT) : -COORDINATE_LIMIT;
  const int truncated = static_cast<int>(limited);
  // The cast cuts towards zero, so -1.5 becomes -1, which is above it and is lowered to -2.
  return static_cast<float>(truncated) > limited ? truncated - 1 : truncated;
}

int Round(float value) { return Floor(value + 0.5f); }

IntRect Round(const Rect& rect) { return {Round(rect.left), Round(rect.top), Round(rect.right), Round(rect.bottom)}; }

IntRect RoundOut(const Rect& rect) {
  // Negating twice rounds up: 2.25 becomes -Floor(-2.25), which is 3.
  return {Floor(rect.left), Floor(rect.top), -Floor(-rect.right), -Floor(-rect.bottom)};
}

Matrix Matrix::Rotation(float degrees, Point pivot) {
  const auto [cosine, sine] = UnitVector(degrees);
  return Translation(pivot.x, pivot.y) * Matrix{cosine, -sine, 0, sine, cosine, 0} * Translation(-pivot.x, -pivot.y);
}

Rect Matrix::MapRect(const Rect& rect) const {
  const Point a = Map({rect.left, rect.top});
  const Point b = Map({rect.right, rect.top});
  const Point c = Map({rect.right, rect.bottom});
  const Point d = Map({rect.left, rect.bottom});
  return {std::min({a.x, b.x, c.x, d.x}), std::min({a.y, b.y, c.y, d.y}), std::max({a.x, b.x, c.x, d.x}),
          std::max({a.y, b.y, c.y, d.y})};
}

Matrix Matrix::Inverse() const {
  const float determinant = Determinant();
  const Matrix linear{yy / determinant, -xy / determinant, 0, -yx / determinant, xx / determinant, 0};
  // Map adds the offset last, so the inverse must take it off first.
  return linear * Translation(-dx, -dy);
}

Matrix Matrix::operator*(const Matrix& first) const {
  const Point origin = Map({first.dx, first.dy});
  return {xx * first.xx + xy * first.yx, xx * first.xy + xy * first.yy, origin.x,
          yx * first.xx + yy * first.yx, yx * first.xy + yy * first.yy, origin.y};
}

}  // namespace kit
