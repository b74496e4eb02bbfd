/*
 * Stores coverage in zeroed pool memory and makes softened copies of it. A blur copies the sharp
 * mask into a larger one, runs box filters over its rows and columns in place, and then, for
 * styles other than Normal, mixes each soft value with the sharp one at the same pixel. Empty
 * bounds stand for a failed allocation throughout, so they must be checked before any pixel is
 * reached.
 */
#include "kit/mask.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "kit/pixel_rows.h"

namespace kit {
namespace {

constexpr int MAX_BLUR_REACH = 128;
// Three box filters in a row are close to a bell curve.
constexpr int BOX_PASSES = 3;

// Replaces each of `count` values, `stride` apart, by the mean of those within the radius; beyond the ends lies 0.
void BoxFilter(uint8_t* values, int count, size_t stride, int radius, std::vector<uint8_t>& padded) {
  const int window = 2 * radius + 1;
  // The zeros on both sides let the window slide without end checks; the last step reads index
  // count - 1 + window, the final element.
  padded.assign(count + window, 0);
  for (int i = 0; i < count; ++i) padded[radius + i] = values[i * stride];

  // A 16.16 reciprocal spares a division for each value: with radius 1 it is 21845, and three
  // values of 255 still give 255.
  const uint32_t reciprocal = (1 << 16) / window;
  uint32_t sum = 0;
  for (int i = 0; i < window; ++i) sum += padded[i];
  for (int i = 0; i < count; ++i) {
    values[i * stride] = static_cast<uint8_t>((sum * reciprocal + (1 << 15)) >> 16);
    sum += padded[i + window] - padded[i];
  }
}

void Soften(Mask& mask, int reach) {
  const IntRect bounds = mask.Bounds();
  std::vector<uint8_t> padded;
  for (int pass = 0; pass < BOX_PASSES; ++pass) {
    // The three radii add up to the reach, so the softness just fits the grown bounds: a reach of
    // 4 gives 1, 1 and 2.
    const int radius = (reach + pass) / BOX_PASSES;
    if (radius == 0) continue;
    for (int y = bounds.top; y < bounds.bottom; ++y) {
      BoxFilter(mask.At(bounds.left, y), bounds.Width(), 1, radius, padded);
    }
    for (int x = bounds.left; x < bounds.right; ++x) {
      BoxFilter(mask.At(x, bounds.top), bounds.Height(), bounds.Width(), radius, padded);
    }
  }
}

uint8_t ApplyStyle(BlurStyle style, uint8_t soft, uint8_t sharp) {
  switch (style) {
    case BlurStyle::Solid: return sharp + CombineCoverage(soft, 255 - sharp);
    case BlurStyle::Outer: return CombineCoverage(soft, 255 - sharp);
    case BlurStyle::Inner: return CombineCoverage(soft, sharp);
    default: return soft;
  }
}

}  // namespace

// The radius is rounded up, so 2.25 reaches 3 pixels.
int BlurReach(const Blur& blur) { return std::clamp(-Floor(-blur.radius), 0, MAX_BLUR_REACH); }

Mask::Mask(const IntRect& bounds) {
  if (bounds.IsEmpty()) return;
  storage_ = PoolBuffer::Zeroed(static_cast<size_t>(bounds.Width()) * bounds.Height());
  if (storage_.empty()) return;
  coverage_ = storage_.data();
  bounds_ = bounds;
}

Mask::Mask(Mask&& other) noexcept { *this = std::move(other); }

Mask& Mask::operator=(Mask&& other) noexcept {
  storage_ = std::move(other.storage_);
  // The source is left with empty bounds, matching the storage it gave up.
  coverage_ = std::exchange(other.coverage_, nullptr);
  bounds_ = std::exchange(other.bounds_, {});
  return *this;
}

Mask Mask::Blurred(const Blur& blur) const {
  if (bounds_.IsEmpty()) return {};
  const int reach = BlurReach(blur);
  Mask soft(bounds_.Grown(reach));
  const IntRect bounds = soft.Bounds();
  if (bounds.IsEmpty()) return soft;

  for (int y = bounds_.top; y < bounds_.bottom; ++y) {
    std::copy_n(At(bounds_.left, y), bounds_.Width(), soft.At(bounds_.left, y));
  }
  Soften(soft, reach);
  if (blur.style == BlurStyle::Normal) return soft;

  // Pixels in the grown margin have no sharp counterpart and count as 0 there.
  for (int y = bounds.top; y < bounds.bottom; ++y) {
    for (int x = bounds.left; x < bounds.right; ++x) {
      *soft.At(x, y) = ApplyStyle(blur.style, *soft.At(x, y), bounds_.Contains(x, y) ? *At(x, y) : 0);
    }
  }
  return soft;
}

}  // namespace kit
