#include "kit/bitmap.h"

#include <array>
#include <cstring>
#include <span>
#include <utility>

#include "kit/pixel_rows.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#else
#define ASAN_POISON_MEMORY_REGION(address, size) ((void)(address), (void)(size))
#define ASAN_UNPOISON_MEMORY_REGION(address, size) ((void)(address), (void)(size))
#endif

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

PoolBuffer TakeKept(size_t size) {
  for (size_t i = 0; i < kept.count; ++i) {
    if (kept.blocks[i].size != size) continue;
    uint8_t* block = std::exchange(kept.blocks[i], kept.blocks[--kept.count]).block;
    kept.bytes -= size;
    ASAN_UNPOISON_MEMORY_REGION(block, size);
    return PoolBuffer::Adopt(block, size);
  }
  return {};
}

PoolBuffer PixelBlock(size_t size, bool zeroed) {
  PoolBuffer buffer = TakeKept(size);
  if (!buffer.empty()) {
    if (zeroed) std::memset(buffer.data(), 0, size);
    return buffer;
  }
  const auto allocate = [&] {
    return zeroed ? PoolBuffer::Zeroed(size) : PoolBuffer::Adopt(AllocateBootPool(size), size);
  };
  buffer = allocate();
  // What is kept must never be what leaves a picture undrawn.
  if (buffer.empty() && kept.count != 0) {
    ReleaseKeptPixels();
    buffer = allocate();
  }
  return buffer;
}

// What is not kept is freed as the buffer goes. A kept block is out of bounds until it is taken again, so that a
// stale pointer into the old bitmap is caught rather than writing into the next one.
void Keep(PoolBuffer buffer) {
  const size_t size = buffer.size();
  if (!kept.on || size < SMALLEST_KEPT || kept.count == MOST_KEPT || kept.bytes + size > MOST_KEPT_BYTES) return;
  kept.bytes += size;
  kept.blocks[kept.count++] = {buffer.Release(), size};
  ASAN_POISON_MEMORY_REGION(kept.blocks[kept.count - 1].block, size);
}

}  // namespace

void KeepFreedPixels(bool keep) {
  kept.on = keep;
  if (!keep) ReleaseKeptPixels();
}

// Freeing lets events run, which may make bitmaps: the list is emptied before the first block goes.
void ReleaseKeptPixels() {
  const std::array<KeptBlock, MOST_KEPT> blocks = kept.blocks;
  const size_t count = std::exchange(kept.count, 0);
  kept.bytes = 0;
  for (const auto& [block, size] : std::span(blocks).first(count)) {
    ASAN_UNPOISON_MEMORY_REGION(block, size);
    FreeBootPool(block);
  }
}

Bitmap::Bitmap(int width, int height) { Allocate(width, height, 0, true); }

Bitmap Bitmap::Unfilled(int width, int height, size_t spare) {
  Bitmap bitmap;
  bitmap.Allocate(width, height, spare, false);
  return bitmap;
}

void Bitmap::Allocate(int width, int height, size_t spare, bool zeroed) {
  if (width <= 0 || height <= 0 || width > MAX_SIDE || height > MAX_SIDE) return;
  storage_ = PixelBlock(static_cast<size_t>(width) * height * sizeof(Pixel) + spare, zeroed);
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
