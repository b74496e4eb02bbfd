// Points, rectangles and affine transforms. Y grows downwards; right and bottom edges are exclusive.
#pragma once

#include <algorithm>

namespace kit {

struct Point {
  float x = 0;
  float y = 0;
};

template <typename T>
struct BasicRect {
  T left = 0;
  T top = 0;
  T right = 0;
  T bottom = 0;

  static constexpr BasicRect FromSize(T x, T y, T width, T height) { return {x, y, x + width, y + height}; }

  constexpr T Width() const { return right - left; }
  constexpr T Height() const { return bottom - top; }
  constexpr bool IsEmpty() const { return !(left < right && top < bottom); }
  constexpr bool Contains(T x, T y) const { return x >= left && x < right && y >= top && y < bottom; }
  // An empty rectangle lies within any.
  constexpr bool Contains(const BasicRect& other) const {
    return other.IsEmpty() ||
           (left <= other.left && top <= other.top && right >= other.right && bottom >= other.bottom);
  }
  constexpr bool Intersects(const BasicRect& other) const { return !Intersection(other).IsEmpty(); }
  constexpr BasicRect Moved(T dx, T dy) const { return {left + dx, top + dy, right + dx, bottom + dy}; }
  constexpr BasicRect Grown(T margin) const { return {left - margin, top - margin, right + margin, bottom + margin}; }

  // All zero when the two share no area.
  constexpr BasicRect Intersection(const BasicRect& other) const {
    const BasicRect shared{std::max(left, other.left), std::max(top, other.top), std::min(right, other.right),
                           std::min(bottom, other.bottom)};
    return shared.IsEmpty() ? BasicRect{} : shared;
  }

  // The bounding box of both; an empty rectangle adds nothing.
  constexpr BasicRect Union(const BasicRect& other) const {
    if (IsEmpty()) return other;
    if (other.IsEmpty()) return *this;
    return {std::min(left, other.left), std::min(top, other.top), std::max(right, other.right),
            std::max(bottom, other.bottom)};
  }

  constexpr bool operator==(const BasicRect&) const = default;
};

using Rect = BasicRect<float>;
using IntRect = BasicRect<int>;

constexpr Rect ToRect(const IntRect& rect) {
  return {static_cast<float>(rect.left), static_cast<float>(rect.top), static_cast<float>(rect.right),
          static_cast<float>(rect.bottom)};
}

// Conversions to whole pixels. They saturate far outside any bitmap, so that no coordinate can overflow.
int Floor(float value);
int Round(float value);
IntRect Round(const Rect& rect);
IntRect RoundOut(const Rect& rect);

// Maps (x, y) to (xx * x + xy * y + dx, yx * x + yy * y + dy).
struct Matrix {
  float xx = 1, xy = 0, dx = 0;
  float yx = 0, yy = 1, dy = 0;

  static constexpr Matrix Translation(float x, float y) { return {1, 0, x, 0, 1, y}; }
  static constexpr Matrix Scaling(float x, float y) { return {x, 0, 0, 0, y, 0}; }
  // Positive angles turn clockwise on the screen.
  static Matrix Rotation(float degrees, Point pivot);

  constexpr bool IsAxisAligned() const { return xy == 0 && yx == 0; }
  constexpr bool IsTranslation() const { return IsAxisAligned() && xx == 1 && yy == 1; }
  constexpr float Determinant() const { return xx * yy - xy * yx; }
  constexpr Point Map(Point p) const { return {xx * p.x + xy * p.y + dx, yx * p.x + yy * p.y + dy}; }
  // The bounding box of the mapped corners.
  Rect MapRect(const Rect& rect) const;
  // The determinant must not be 0.
  Matrix Inverse() const;
  // Applies `first`, then this matrix.
  Matrix operator*(const Matrix& first) const;
};

}  // namespace kit
