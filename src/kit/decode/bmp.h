// Uncompressed, bottom-up BMP files of 1, 4, 8, 24 or 32 bits a pixel.
#pragma once

#include <optional>

#include "platform/bytes.h"

namespace kit {

// Borrows from the file, all of whose rows are known to be there.
struct BmpPicture {
  uint32_t width = 0;
  uint32_t height = 0;
  uint16_t bitsPerPixel = 0;
  size_t rowSize = 0;
  ByteSpan colorTable;
  ByteSpan rows;
};

std::optional<BmpPicture> ParseBmp(ByteSpan file);

// Writes width * height pixels of 0x00RRGGBB, top row first.
void DecodeBmp(const BmpPicture& picture, uint32_t* pixels);

}  // namespace kit
