// The inner loops: source-over on runs of premultiplied pixels. They use SSE2, the only vector set that firmware may
// assume, and divide by 256 where 255 would be exact. That is at most one level off, and still leaves a pixel untouched
// under a transparent one and opaque under any.
#pragma once

#include <cstdint>

#include "kit/color.h"

namespace kit {

// Multiplies all four channels by a weight of 0..256.
constexpr Pixel Weighted(Pixel pixel, uint32_t weight) {
  constexpr uint32_t EVEN_BYTES = 0x00FF00FF;
  return ((pixel & EVEN_BYTES) * weight >> 8 & EVEN_BYTES) | ((pixel >> 8 & EVEN_BYTES) * weight & ~EVEN_BYTES);
}

constexpr Pixel Faded(Pixel pixel, uint8_t coverage) { return Weighted(pixel, coverage + 1); }

constexpr Pixel Over(Pixel source, Pixel destination) { return source + Weighted(destination, 256 - AlphaOf(source)); }

// From `from` at a weight of 0 to `to` at 256.
constexpr Pixel Mixed(Pixel from, Pixel to, uint32_t weight) {
  constexpr uint32_t EVEN_BYTES = 0x00FF00FF;
  const uint32_t even = (from & EVEN_BYTES) * (256 - weight) + (to & EVEN_BYTES) * weight;
  const uint32_t odd = (from >> 8 & EVEN_BYTES) * (256 - weight) + (to >> 8 & EVEN_BYTES) * weight;
  return (even >> 8 & EVEN_BYTES) | (odd & ~EVEN_BYTES);
}

constexpr uint8_t CombineCoverage(uint8_t a, uint8_t b) { return static_cast<uint8_t>(a * (b + 1) >> 8); }

// How many pixels at the start, and at the end, of a row are clear; a clear row is all start.
int ClearAtStart(const Pixel* row, int count);
int ClearAtEnd(const Pixel* row, int count);

void SetRow(Pixel* row, int count, Pixel pixel);
void FillRow(Pixel* row, int count, Pixel pixel);
// Each pixel faded by its own coverage, as a glyph's mask gives it.
void FillRowCovered(Pixel* row, const uint8_t* coverages, int count, Pixel pixel);
// Copies, with every alpha set to 255.
void CopyRowOpaque(Pixel* row, const Pixel* source, int count);
void BlendRow(Pixel* row, const Pixel* source, int count);
void BlendRowFaded(Pixel* row, const Pixel* source, int count, uint8_t alpha);

}  // namespace kit
