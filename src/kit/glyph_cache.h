// Glyph metrics and masks for a paint's typeface and text size, each rasterised once.
#pragma once

#include <cstdint>
#include <string_view>

#include "kit/mask.h"
#include "kit/paint.h"

namespace kit {

struct FontMetrics {
  float ascent = 0;  // negative: above the baseline
  float descent = 0;
  float leading = 0;
};

struct Glyph {
  int32_t advance = 0;    // pixels in 16.16 fixed point
  int32_t leftDelta = 0;  // how far hinting moved the sides, in 1/64 pixel
  int32_t rightDelta = 0;
  Mask mask;  // relative to the pen on the baseline
};

FontMetrics GetFontMetrics(const Paint& paint);

// Valid until the cache is purged, which creating or destroying a typeface also does.
const Glyph& FindGlyph(char32_t codePoint, const Paint& paint);

// The glyph's outline relative to the pen, for text that is scaled or rotated.
class Path;
Path GetGlyphPath(char32_t codePoint, const Paint& paint);

void PurgeGlyphCache();

// The glyph rasterised from the face's outline, as the cache makes it when no built mask has it.
Glyph RenderGlyph(char32_t codePoint, const Paint& paint);
// The size, in 1/64 pixel, under which the cache keeps a text size's glyphs.
int GlyphCacheSize(float textSize);

// Told of each glyph that the cache rasterises from an outline; null stops it. For tests that look for those.
class Typeface;
using OutlineObserver = void (*)(const Typeface& face, int size, char32_t codePoint);
void ObserveOutlineGlyphs(OutlineObserver observer);

// Removes the first character from UTF-16 text that is not empty. A high surrogate at the very end stands alone.
char32_t TakeCodePoint(std::u16string_view& text);

}  // namespace kit
