#include "kit/glyph_masks.h"

#include <algorithm>

#include <zlib.h>

#include "platform/byte_reader.h"

namespace kit {
namespace {

GlyphMaskEntry EntryAt(ByteSpan strike, size_t index) {
  return ReadAt<GlyphMaskEntry>(strike, index * sizeof(GlyphMaskEntry));
}

}  // namespace

// zlib's, which the driver has for pictures anyway.
uint32_t Crc32(ByteSpan bytes) { return static_cast<uint32_t>(crc32_z(0, bytes.data(), bytes.size())); }

std::unique_ptr<GlyphMasks> GlyphMasks::Open(PoolBuffer file, ByteSpan font) {
  ByteReader reader(file);
  const auto header = reader.Read<GlyphMaskHeader>();
  reader.Skip(size_t{header.strikeCount} * sizeof(GlyphMaskStrike));
  // A damaged byte anywhere would otherwise draw a wrong glyph, or lay out text with an absurd advance.
  if (reader.Failed() || header.magic != GLYPH_MASK_MAGIC || header.version != GLYPH_MASK_VERSION ||
      header.fontLength != font.size() || header.fileCrc != Crc32(ByteSpan(file).subspan(GLYPH_MASK_CHECKED_FROM)) ||
      header.fontCrc != Crc32(font)) {
    return nullptr;
  }
  std::unique_ptr<GlyphMasks> masks(new GlyphMasks(std::move(file)));
  masks->strikeCount_ = header.strikeCount;
  return masks;
}

GlyphMasks::Strike GlyphMasks::StrikeAt(uint32_t index) const {
  const auto strike = ReadAt<GlyphMaskStrike>(file_, sizeof(GlyphMaskHeader) + size_t{index} * sizeof(GlyphMaskStrike));
  if (strike.offset > file_.size() || strike.length > file_.size() - strike.offset) return {};
  // A count larger than the entries that fit is cut to those.
  return {.size = strike.size,
          .bytes = ByteSpan(file_).subspan(strike.offset, strike.length),
          .glyphCount = std::min<size_t>(strike.glyphCount, strike.length / sizeof(GlyphMaskEntry))};
}

GlyphMasks::Strike GlyphMasks::FindStrike(int size) const {
  for (uint32_t i = 0; i < strikeCount_; ++i) {
    if (const Strike strike = StrikeAt(i); static_cast<int>(strike.size) == size) return strike;
  }
  return {};
}

bool GlyphMasks::Find(int size, char32_t codePoint, Glyph& glyph) const {
  const Strike strike = FindStrike(size);
  // The entries are in the order of their code points; in a damaged table the search merely misses.
  size_t low = 0, high = strike.glyphCount;
  while (low < high) {
    const size_t middle = low + (high - low) / 2;
    const GlyphMaskEntry entry = EntryAt(strike.bytes, middle);
    if (entry.codePoint < codePoint) {
      low = middle + 1;
    } else if (entry.codePoint > codePoint) {
      high = middle;
    } else {
      return MakeGlyph(entry, strike.bytes, glyph);
    }
  }
  return false;
}

bool GlyphMasks::MakeGlyph(const GlyphMaskEntry& entry, ByteSpan strike, Glyph& glyph) {
  const size_t area = size_t{entry.width} * entry.height;
  if (entry.coverageOffset > strike.size() || area > strike.size() - entry.coverageOffset) return false;
  const IntRect bounds = {entry.left, entry.top, entry.left + entry.width, entry.top + entry.height};
  Mask mask(bounds);
  // Without room in the pool the glyph draws nothing, as one rasterised then would.
  if (!mask.Bounds().IsEmpty())
    std::ranges::copy(strike.subspan(entry.coverageOffset, area), mask.At(bounds.left, bounds.top));
  glyph = {
      .advance = entry.advance, .leftDelta = entry.leftDelta, .rightDelta = entry.rightDelta, .mask = std::move(mask)};
  return true;
}

size_t GlyphMasks::GlyphCount() const {
  size_t count = 0;
  for (uint32_t i = 0; i < strikeCount_; ++i) count += StrikeAt(i).glyphCount;
  return count;
}

}  // namespace kit
