// Glyphs of a font rasterised when the firmware was built, at the sizes that the pages draw at, so that opening setup
// need not run the font's hinting programs for them. The file holds exactly what the glyph cache would make from the
// outlines, and applies only to the very font bytes it was made from.
//
// The file, in little-endian numbers: a `GlyphMaskHeader`, one `GlyphMaskStrike` for each size, and then each size's
// glyphs: a `GlyphMaskEntry` for each, in the order of their code points, and their coverage, row after row.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "kit/glyph_cache.h"
#include "platform/bytes.h"
#include "platform/pool.h"

namespace kit {

inline constexpr uint32_t GLYPH_MASK_MAGIC = 0x4D475346;  // "FSGM"
inline constexpr uint32_t GLYPH_MASK_VERSION = 2;

#pragma pack(push, 1)
struct GlyphMaskHeader {
  uint32_t magic;
  uint32_t version;
  uint32_t fontLength;
  uint32_t fontCrc;  // CRC-32 of the font file
  uint32_t fileCrc;  // CRC-32 of all that follows this field
  uint32_t strikeCount;
};

struct GlyphMaskStrike {
  uint32_t size;    // in 1/64 pixel, as the glyph cache rounds a text size
  uint32_t offset;  // of its entries, from the start of the file
  uint32_t length;  // of its entries and coverage
  uint32_t glyphCount;
};

struct GlyphMaskEntry {
  uint32_t codePoint;
  int32_t advance;
  int16_t leftDelta;
  int16_t rightDelta;
  int16_t left;
  int16_t top;
  uint16_t width;
  uint16_t height;
  uint32_t coverageOffset;  // from the start of the strike's entries
};
#pragma pack(pop)
// Where the bytes that `fileCrc` covers begin: the count of sizes, and all after it.
inline constexpr size_t GLYPH_MASK_CHECKED_FROM = offsetof(GlyphMaskHeader, fileCrc) + sizeof(uint32_t);

uint32_t Crc32(ByteSpan bytes);

class GlyphMasks {
 public:
  // Null unless the file is whole and undamaged, as its own CRC-32 shows, and was made from exactly these font bytes.
  // Each entry is still checked against the file's bounds when it is looked up, and is missing when it does not fit.
  static std::unique_ptr<GlyphMasks> Open(PoolBuffer file, ByteSpan font);

  // False when the file has no such glyph, or its entry does not fit the file; the caller then rasterises it.
  bool Find(int size, char32_t codePoint, Glyph& glyph) const;
  size_t GlyphCount() const;

 private:
  explicit GlyphMasks(PoolBuffer file) : file_(std::move(file)) {}

  // Empty when its entries do not lie within the file.
  struct Strike {
    uint32_t size = 0;
    ByteSpan bytes;
    size_t glyphCount = 0;
  };
  Strike StrikeAt(uint32_t index) const;
  Strike FindStrike(int size) const;
  static bool MakeGlyph(const GlyphMaskEntry& entry, ByteSpan strike, Glyph& glyph);

  PoolBuffer file_;
  uint32_t strikeCount_ = 0;
};

}  // namespace kit
