// Measures of what was drawn.
#pragma once

#include <algorithm>
#include <cstdlib>
#include <ostream>
#include <span>

#include "kit/bitmap.h"

// The largest difference in any channel.
inline int Distance(uint32_t a, uint32_t b) {
  int largest = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    // The casts come before the subtraction, because an unsigned difference would wrap: 0x10
    // against 0x20 must give 16.
    largest = std::max(largest, std::abs(static_cast<int>(a >> shift & 0xFF) - static_cast<int>(b >> shift & 0xFF)));
  }
  return largest;
}

inline int Distance(std::span<const uint32_t> a, std::span<const uint32_t> b) {
  // Two bytes differ by at most 255, so 256 exceeds what equal sizes can give.
  if (a.size() != b.size()) return 256;
  int largest = 0;
  for (size_t i = 0; i < a.size(); ++i) largest = std::max(largest, Distance(a[i], b[i]));
  return largest;
}

// The box around all pixels that are not transparent.
inline kit::IntRect InkBounds(const kit::Bitmap& bitmap) {
  kit::IntRect bounds;
  for (int y = 0; y < bitmap.Height(); ++y) {
    for (int x = 0; x < bitmap.Width(); ++x) {
      // Right and bottom lie one past the pixel, so a lone pixel at (3, 4) gives {3, 4, 4, 5}.
      if (bitmap.At(x, y) != 0) bounds = bounds.Union({x, y, x + 1, y + 1});
    }
  }
  return bounds;
}

// In pixels.
inline double InkArea(const kit::Bitmap& bitmap) {
  double area = 0;
  // Alpha 51 adds 0.2, so soft edges count in part.
  for (const kit::Pixel pixel : bitmap.Pixels()) area += kit::AlphaOf(pixel) / 255.0;
  return area;
}

namespace kit {

// GoogleTest finds this through the argument's namespace, so it must stay in kit.
inline void PrintTo(const IntRect& rect, std::ostream* out) {
  *out << '{' << rect.left << ", " << rect.top << ", " << rect.right << ", " << rect.bottom << '}';
}

}  // namespace kit
