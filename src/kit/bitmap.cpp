#include "kit/bitmap.h"

#include <array>
#include <cstring>
#include <utility>

#include "kit/pixel_rows.h"

namespace kit {
namespace {

// The pool serves smaller blocks from pages that it already holds.
constexpr size_t SMALLEST_KEPT = 4096;
constexpr size_t MOST_KEPT = 64;
constexpr size_t MOST_KEPT_BYTES = 16 << 20;

// Plain pointers, so that nothing is left to free when the image is unloaded.
struct KeptBlock {
  uint8_t* block;
  size_t size;
};
struct KeptPixels {
  bool on = false;
  std::array<KeptBlock, MOST_KEPT> blocks;
  size_t count = 0;
  size_t bytes = 0;
};
KeptPixels kept;

PoolBuffer ZeroedPixels(size_t size) {
  for (size_t i = 0; i < kept.count; ++i) {
    if (kept.blocks[i].size != size) continue;
    PoolBuffer buffer = PoolBuffer::Adopt(std::exchange(kept.blocks[i], kept.blocks[--kept.count]).block, size);
    kept.bytes -= size;
    std::memset(buffer.data(), 0, size);
    return buffer;
  }
  return PoolBuffer::Zeroed(size);
}

// What is not kept is freed as the buffer goes.
void Keep(PoolBuffer buffer) {
  const size_t size = buffer.size();
  if (!kept.on || size < SMALLEST_KEPT || kept.count == MOST_KEPT || kept.bytes + size > MOST_KEPT_BYTES) return;
  kept.bytes += size;
  kept.blocks[kept.count++] = {buffer.Release(), size};
}

}  // namespace

void KeepFreedPixels(bool keep) {
  kept.on = keep;
  if (!keep) ReleaseKeptPixels();
}

void ReleaseKeptPixels() {
  for (size_t i = 0; i < kept.count; ++i) FreeBootPool(kept.blocks[i].block);
  kept.count = kept.bytes = 0;
}

Bitmap::Bitmap(int width, int height) {
  if (width <= 0 || height <= 0 || width > MAX_SIDE || height > MAX_SIDE) return;
  storage_ = ZeroedPixels(static_cast<size_t>(width) * height * sizeof(Pixel));
  if (storage_.empty()) return;
  pixels_ = reinterpret_cast<Pixel*>(storage_.data());
  width_ = width;
  height_ = height;
}

Bitmap::Bitmap(Bitmap&& other) noexcept { *this = std::move(other); }

Bitmap& Bitmap::operator=(Bitmap&& other) noexcept {
  if (this == &other) return *this;
  Keep(std::move(storage_));
  storage_ = std::move(other.storage_);
  pixels_ = std::exchange(other.pixels_, nullptr);
  width_ = std::exchange(other.width_, 0);
  height_ = std::exchange(other.height_, 0);
  opaque_ = other.opaque_;
  return *this;
}

Bitmap::~Bitmap() { Keep(std::move(storage_)); }

void Bitmap::Clear(Color color) { SetRow(pixels_, width_ * height_, Premultiply(color)); }

}  // namespace kit
