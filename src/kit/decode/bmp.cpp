#include "kit/decode/bmp.h"

#include <algorithm>

#include "kit/color.h"
#include "kit/decode/picture_limits.h"
#include "platform/byte_reader.h"

namespace kit {
namespace {

struct [[gnu::packed]] BmpHeader {
  uint16_t signature;
  uint32_t fileSize;
  uint32_t reserved;
  uint32_t rowsOffset;
  uint32_t infoSize;
  uint32_t width;
  uint32_t height;
  uint16_t planes;
  uint16_t bitsPerPixel;
  uint32_t compression;
  uint32_t unused[5];
};
static_assert(sizeof(BmpHeader) == 54);

constexpr uint16_t BMP_SIGNATURE = 'B' | 'M' << 8;
constexpr size_t COLOR_ENTRY_SIZE = 4;
constexpr size_t FILE_HEADER_SIZE = offsetof(BmpHeader, infoSize);
constexpr size_t MIN_INFO_HEADER_SIZE = sizeof(BmpHeader) - FILE_HEADER_SIZE;
// Up to this depth a pixel is an index into the colour table.
constexpr uint16_t MAX_INDEXED_DEPTH = 8;

bool IsSupportedDepth(uint16_t bits) { return bits == 1 || bits == 4 || bits == 8 || bits == 24 || bits == 32; }

uint32_t ColorAt(const uint8_t* blueGreenRed) { return Argb(0, blueGreenRed[2], blueGreenRed[1], blueGreenRed[0]); }

uint32_t PixelOfRow(const BmpPicture& picture, const uint8_t* row, size_t x) {
  const size_t bit = x * picture.bitsPerPixel;
  if (picture.bitsPerPixel > MAX_INDEXED_DEPTH) return ColorAt(row + bit / 8);
  const size_t index = row[bit / 8] >> (8 - picture.bitsPerPixel - bit % 8) & ((1 << picture.bitsPerPixel) - 1);
  const bool inTable = index < picture.colorTable.size() / COLOR_ENTRY_SIZE;
  return inTable ? ColorAt(&picture.colorTable[index * COLOR_ENTRY_SIZE]) : 0;
}

}  // namespace

std::optional<BmpPicture> ParseBmp(ByteSpan file) {
  const auto header = ReadAt<BmpHeader>(file, 0);
  if (header.signature != BMP_SIGNATURE || header.compression != 0 || !IsSupportedDepth(header.bitsPerPixel) ||
      !IsUsablePictureSize(header.width, header.height)) {
    return std::nullopt;
  }
  // There are longer versions of the information header, but none shorter that has these fields. The rows may not
  // overlap the headers.
  const size_t headersSize = FILE_HEADER_SIZE + size_t{header.infoSize};
  if (header.infoSize < MIN_INFO_HEADER_SIZE || headersSize > file.size() || header.rowsOffset < headersSize) {
    return std::nullopt;
  }

  // Some writers leave out the padding of the last row.
  const size_t usedRowSize = (size_t{header.width} * header.bitsPerPixel + 7) / 8;
  const size_t rowSize = (usedRowSize + 3) / 4 * 4;
  ByteReader reader(file);
  reader.Seek(header.rowsOffset);
  const ByteSpan rows = reader.ReadBytes(rowSize * (header.height - 1) + usedRowSize);
  if (reader.Failed()) return std::nullopt;

  // The colour table lies between the headers and the rows. A picture of colour indexes cannot do without one.
  const ByteSpan colorTable = file.subspan(headersSize, header.rowsOffset - headersSize);
  if (header.bitsPerPixel <= MAX_INDEXED_DEPTH && colorTable.size() < COLOR_ENTRY_SIZE) return std::nullopt;
  return BmpPicture{header.width, header.height, header.bitsPerPixel, rowSize, colorTable, rows};
}

void DecodeBmp(const BmpPicture& picture, uint32_t* pixels) {
  for (size_t storedRow = picture.height; storedRow-- > 0;) {
    const uint8_t* row = &picture.rows[storedRow * picture.rowSize];
    for (size_t x = 0; x < picture.width; ++x) *pixels++ = PixelOfRow(picture, row, x);
  }
}

}  // namespace kit
