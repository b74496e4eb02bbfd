// Eight-bit coverage over a rectangle of pixels: the form that glyphs, blurred shapes and polygon clips take.
#pragma once

#include <cstddef>
#include <cstdint>

#include "kit/geometry.h"
#include "kit/paint.h"
#include "platform/pool.h"

namespace kit {

class Mask {
 public:
  Mask() = default;
  // Covers nothing at first. The bounds come out empty when the pool has no room.
  explicit Mask(const IntRect& bounds);
  Mask(Mask&& other) noexcept;
  Mask& operator=(Mask&& other) noexcept;

  const IntRect& Bounds() const { return bounds_; }
  // The point must lie within the bounds; the rest of its row follows it in memory.
  uint8_t* At(int x, int y) { return coverage_ + Index(x, y); }
  const uint8_t* At(int x, int y) const { return coverage_ + Index(x, y); }

  // Larger than this mask by BlurReach() on every side.
  Mask Blurred(const Blur& blur) const;

 private:
  size_t Index(int x, int y) const { return static_cast<size_t>(y - bounds_.top) * bounds_.Width() + x - bounds_.left; }

  PoolBuffer storage_;
  uint8_t* coverage_ = nullptr;
  IntRect bounds_;
};

int BlurReach(const Blur& blur);

}  // namespace kit
