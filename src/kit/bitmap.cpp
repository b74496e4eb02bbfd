#include "kit/bitmap.h"

#include <utility>

#include "kit/pixel_rows.h"

namespace kit {

Bitmap::Bitmap(int width, int height) {
  if (width <= 0 || height <= 0 || width > MAX_SIDE || height > MAX_SIDE) return;
  storage_ = PoolBuffer::Zeroed(static_cast<size_t>(width) * height * sizeof(Pixel));
  if (storage_.empty()) return;
  pixels_ = reinterpret_cast<Pixel*>(storage_.data());
  width_ = width;
  height_ = height;
}

Bitmap::Bitmap(Bitmap&& other) noexcept { *this = std::move(other); }

Bitmap& Bitmap::operator=(Bitmap&& other) noexcept {
  storage_ = std::move(other.storage_);
  pixels_ = std::exchange(other.pixels_, nullptr);
  width_ = std::exchange(other.width_, 0);
  height_ = std::exchange(other.height_, 0);
  opaque_ = other.opaque_;
  return *this;
}

void Bitmap::Clear(Color color) { SetRow(pixels_, width_ * height_, Premultiply(color)); }

}  // namespace kit
