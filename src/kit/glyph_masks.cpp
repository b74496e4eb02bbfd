#include "kit/glyph_masks.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "platform/byte_reader.h"

namespace kit {
namespace {

constexpr uint32_t CRC_POLYNOMIAL = 0xEDB88320;  // reflected, as zip and UEFI use it
constexpr size_t CRC_SLICES = 8;

// Table n gives the remainder of a byte followed by n zero bytes, so that eight bytes are folded in at a time: the font
// is checked at every opening of setup.
using CrcTables = std::array<std::array<uint32_t, 256>, CRC_SLICES>;
constexpr CrcTables CRC_TABLES = [] {
  CrcTables tables = {};
  for (uint32_t index = 0; index < 256; ++index) {
    uint32_t value = index;
    for (int bit = 0; bit < 8; ++bit) value = (value >> 1) ^ ((value & 1) != 0 ? CRC_POLYNOMIAL : 0);
    tables[0][index] = value;
  }
  for (size_t slice = 1; slice < CRC_SLICES; ++slice) {
    for (uint32_t index = 0; index < 256; ++index) {
      const uint32_t previous = tables[slice - 1][index];
      tables[slice][index] = (previous >> 8) ^ tables[0][previous & 0xFF];
    }
  }
  return tables;
}();

GlyphMaskEntry EntryAt(ByteSpan strike, size_t index) {
  return ReadAt<GlyphMaskEntry>(strike, index * sizeof(GlyphMaskEntry));
}

}  // namespace

uint32_t Crc32(ByteSpan bytes) {
  uint32_t crc = ~0u;
  for (; bytes.size() >= CRC_SLICES; bytes = bytes.subspan(CRC_SLICES)) {
    uint32_t low = 0, high = 0;
    std::memcpy(&low, bytes.data(), sizeof(low));
    std::memcpy(&high, bytes.data() + sizeof(low), sizeof(high));
    low ^= crc;
    crc = CRC_TABLES[7][low & 0xFF] ^ CRC_TABLES[6][(low >> 8) & 0xFF] ^ CRC_TABLES[5][(low >> 16) & 0xFF] ^
          CRC_TABLES[4][low >> 24] ^ CRC_TABLES[3][high & 0xFF] ^ CRC_TABLES[2][(high >> 8) & 0xFF] ^
          CRC_TABLES[1][(high >> 16) & 0xFF] ^ CRC_TABLES[0][high >> 24];
  }
  for (const uint8_t byte : bytes) crc = CRC_TABLES[0][(crc ^ byte) & 0xFF] ^ (crc >> 8);
  return ~crc;
}

std::unique_ptr<GlyphMasks> GlyphMasks::Open(PoolBuffer file, ByteSpan font) {
  ByteReader reader(file);
  const auto header = reader.Read<GlyphMaskHeader>();
  reader.Skip(size_t{header.strikeCount} * sizeof(GlyphMaskStrike));
  if (reader.Failed() || header.magic != GLYPH_MASK_MAGIC || header.version != GLYPH_MASK_VERSION ||
      header.fontLength != font.size() || header.fontCrc != Crc32(font)) {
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
