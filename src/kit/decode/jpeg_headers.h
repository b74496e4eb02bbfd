// The segments of a JPEG file up to its scan. We take baseline pictures of three components, with luma sampled 1x1 or
// 2x2 and chroma 1x1. Luma always uses tables 0 and chroma tables 1.
#pragma once

#include <array>
#include <optional>

#include "platform/bytes.h"

namespace kit {

constexpr int JPEG_BLOCK_SIDE = 8;
constexpr int JPEG_BLOCK_SIZE = JPEG_BLOCK_SIDE * JPEG_BLOCK_SIDE;
constexpr int JPEG_MAX_CODE_LENGTH = 16;

// Codes are canonical: those of one length are consecutive numbers, and their symbols are listed in that order.
struct JpegHuffmanTable {
  ByteSpan counts;  // of the codes of each length, from 1
  ByteSpan symbols;
};

struct JpegTables {
  ByteSpan quantization;  // in zig-zag order
  JpegHuffmanTable dc;
  JpegHuffmanTable ac;
};

// Borrows from the file.
struct JpegPicture {
  uint32_t width = 0;
  uint32_t height = 0;
  int lumaBlocksPerSide = 0;  // of a minimum coded unit
  bool isJfif = false;
  std::optional<uint16_t> restartInterval;
  JpegTables luma;
  JpegTables chroma;
  ByteSpan scan;
};

std::optional<JpegPicture> ParseJpegHeaders(ByteSpan file);

}  // namespace kit
