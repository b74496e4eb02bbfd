// A picture of premultiplied 32-bit pixels in pool memory, with no gap between rows.
#pragma once

#include <cstddef>
#include <span>

#include "kit/color.h"
#include "kit/geometry.h"
#include "platform/pool.h"

namespace kit {

class Bitmap {
 public:
  static constexpr int MAX_SIDE = 16384;

  Bitmap() = default;
  // Transparent. The bitmap is empty (0 x 0) when a side is not in 1..MAX_SIDE or the pool has no room; drawing an
  // empty bitmap, or into one, does nothing.
  Bitmap(int width, int height);
  // Pixels left as the pool had them, for a decoder, or a screen, that writes every one before anything reads it:
  // clearing them first costs as much as writing them. `spare` bytes past the last row are the decoder's to work in.
  static Bitmap Unfilled(int width, int height, size_t spare = 0);
  Bitmap(Bitmap&& other) noexcept;
  Bitmap& operator=(Bitmap&& other) noexcept;
  ~Bitmap();

  bool IsEmpty() const { return pixels_ == nullptr; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  IntRect Bounds() const { return {0, 0, width_, height_}; }
  size_t RowBytes() const { return width_ * sizeof(Pixel); }

  std::span<Pixel> Pixels() { return {pixels_, static_cast<size_t>(width_) * height_}; }
  std::span<const Pixel> Pixels() const { return {pixels_, static_cast<size_t>(width_) * height_}; }
  Pixel* Row(int y) { return pixels_ + static_cast<size_t>(y) * width_; }
  const Pixel* Row(int y) const { return pixels_ + static_cast<size_t>(y) * width_; }
  Pixel At(int x, int y) const { return Row(y)[x]; }

  // An opaque bitmap is drawn as if every alpha were 255, which is a plain copy.
  bool IsOpaque() const { return opaque_; }
  void SetOpaque(bool opaque) { opaque_ = opaque; }

  void Clear(Color color = TRANSPARENT);

 private:
  void Allocate(int width, int height, size_t spare, bool zeroed);

  PoolBuffer storage_;
  Pixel* pixels_ = nullptr;
  int width_ = 0;
  int height_ = 0;
  bool opaque_ = false;
};

// A page that is built anew frees about as many bitmaps as it then makes, mostly of the same sizes, and to the
// firmware a large block costs far more to free and allocate again than to clear. While keeping is on, the pixels of
// a freed bitmap wait for the next bitmap of their size, until they are released: the screen's owner keeps them from
// one frame to the next. Turning it off releases them too.
void KeepFreedPixels(bool keep);
void ReleaseKeptPixels();

}  // namespace kit
