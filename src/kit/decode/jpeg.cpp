#include "kit/decode/jpeg.h"

#include <algorithm>

#include "kit/color.h"
#include "platform/byte_reader.h"

namespace kit {
namespace {

using Block = std::array<int16_t, JPEG_BLOCK_SIZE>;

constexpr uint8_t MARKER_PREFIX = 0xFF;
constexpr uint8_t FIRST_RESTART = 0xD0;
constexpr uint8_t LAST_RESTART = 0xD7;
constexpr uint8_t END_OF_BLOCK = 0;
constexpr int LUMA_LEVEL_SHIFT = 128;
// The transform's and the colour conversion's constants are scaled by 2 to this power.
constexpr int FRACTION_BITS = 14;

// Where each coefficient of the file's order belongs in its block.
constexpr uint8_t ZIG_ZAG[JPEG_BLOCK_SIZE] = {
    0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,  12, 19, 26, 33, 40, 48,
    41, 34, 27, 20, 13, 6,  7,  14, 21, 28, 35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23,
    30, 37, 44, 51, 58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63,
};

struct HuffmanValue {
  uint8_t symbol = END_OF_BLOCK;
  int value = 0;
};

// A minimum coded unit: up to 2x2 luma blocks, row by row, and the chroma of the same area.
struct Mcu {
  std::array<Block, 4> y;
  Block cb;
  Block cr;
};

// After an error it yields zeroes, so that only the loop over the units has to check.
class ScanDecoder {
 public:
  explicit ScanDecoder(const JpegPicture& picture) : picture_(picture), bytes_(picture.scan) {}

  bool DecodeJpegMcu(Mcu& mcu) {
    for (int i = 0; i < picture_.lumaBlocksPerSide * picture_.lumaBlocksPerSide; ++i) {
      DecodeJpegBlock(picture_.luma, predictors_.y, mcu.y[i]);
    }
    DecodeJpegBlock(picture_.chroma, predictors_.cb, mcu.cb);
    DecodeJpegBlock(picture_.chroma, predictors_.cr, mcu.cr);

    const uint16_t interval = picture_.restartInterval.value_or(0);
    if (++mcuCount_; interval != 0 && mcuCount_ % interval == 0) RestartAtMarker();
    return !bytes_.Failed();
  }

 private:
  struct Predictors {
    int16_t y = 0;
    int16_t cb = 0;
    int16_t cr = 0;
  };

  int ReadJpegBit() {
    if (bitsLeft_ == 0) {
      byte_ = bytes_.Read<uint8_t>();
      // A data byte of 0xFF is followed by a 0. Anything else makes it a marker, which is passed over.
      if (byte_ == MARKER_PREFIX && bytes_.Read<uint8_t>() != 0) byte_ = bytes_.Read<uint8_t>();
      bitsLeft_ = 8;
    }
    return byte_ >> --bitsLeft_ & 1;
  }

  int ReadSignedValue(int bitCount) {
    int value = 0;
    for (int i = 0; i < bitCount; ++i) value = value << 1 | ReadJpegBit();
    const bool isNegative = bitCount != 0 && value >> (bitCount - 1) == 0;
    return isNegative ? value - ((1 << bitCount) - 1) : value;
  }

  HuffmanValue DecodeHuffmanValue(const JpegHuffmanTable& table) {
    // The code read so far, less the first code of its length.
    size_t rank = 0;
    size_t shorterCodes = 0;
    for (const uint8_t count : table.counts) {
      rank = rank << 1 | ReadJpegBit();
      if (rank < count) {
        const uint8_t symbol = table.symbols[shorterCodes + rank];
        return {symbol, ReadSignedValue(symbol & 0x0F)};
      }
      rank -= count;
      shorterCodes += count;
    }
    bytes_.Fail();
    return {};
  }

  void DecodeJpegBlock(const JpegTables& tables, int16_t& predictor, Block& block) {
    block = {};
    predictor = static_cast<int16_t>(predictor + DecodeHuffmanValue(tables.dc).value);
    block[0] = static_cast<int16_t>(predictor * tables.quantization[0]);
    for (int k = 1; k < JPEG_BLOCK_SIZE; ++k) {
      const auto [symbol, value] = DecodeHuffmanValue(tables.ac);
      if (symbol == END_OF_BLOCK) break;
      k += symbol >> 4;
      if (k >= JPEG_BLOCK_SIZE) return bytes_.Fail();
      block[ZIG_ZAG[k]] = static_cast<int16_t>(value * tables.quantization[k]);
    }
    for (int row = 0; row < JPEG_BLOCK_SIDE; ++row) JpegIdct8(&block[row * JPEG_BLOCK_SIDE], 1);
    for (int column = 0; column < JPEG_BLOCK_SIDE; ++column) JpegIdct8(&block[column], JPEG_BLOCK_SIDE);
  }

  void RestartAtMarker() {
    const ByteSpan next = bytes_.Rest();
    if (next.size() < 2 || next[0] != MARKER_PREFIX || next[1] < FIRST_RESTART || next[1] > LAST_RESTART) return;
    bytes_.Skip(2);
    predictors_ = {};
    bitsLeft_ = 0;
  }

  const JpegPicture& picture_;
  ByteReader bytes_;
  uint8_t byte_ = 0;
  int bitsLeft_ = 0;
  Predictors predictors_;
  size_t mcuCount_ = 0;
};

// Units at the right and bottom reach past the picture and are cut.
void PutJpegMcu(const JpegPicture& picture, const Mcu& mcu, uint32_t left, uint32_t top, uint32_t* pixels) {
  const uint32_t side = picture.lumaBlocksPerSide * JPEG_BLOCK_SIDE;
  const int chromaShift = picture.lumaBlocksPerSide - 1;
  const uint32_t width = std::min(side, picture.width - left);
  const uint32_t height = std::min(side, picture.height - top);
  for (uint32_t y = 0; y < height; ++y) {
    uint32_t* row = pixels + size_t{top + y} * picture.width + left;
    for (uint32_t x = 0; x < width; ++x) {
      const Block& lumaBlock = mcu.y[y / JPEG_BLOCK_SIDE * 2 + x / JPEG_BLOCK_SIDE];
      const int luma = lumaBlock[y % JPEG_BLOCK_SIDE * JPEG_BLOCK_SIDE + x % JPEG_BLOCK_SIDE] + LUMA_LEVEL_SHIFT;
      const uint32_t chroma = (y >> chromaShift) * JPEG_BLOCK_SIDE + (x >> chromaShift);
      row[x] = JpegYCbCrToRgb(luma, mcu.cb[chroma], mcu.cr[chroma]);
    }
  }
}

}  // namespace

bool DecodeJpeg(const JpegPicture& picture, uint32_t* pixels) {
  const uint32_t side = picture.lumaBlocksPerSide * JPEG_BLOCK_SIDE;
  ScanDecoder decoder(picture);
  Mcu mcu;
  for (uint32_t top = 0; top < picture.height; top += side) {
    for (uint32_t left = 0; left < picture.width; left += side) {
      if (!decoder.DecodeJpegMcu(mcu)) return false;
      PutJpegMcu(picture, mcu, left, top, pixels);
    }
  }
  return true;
}

void JpegIdct8(int16_t* values, int distance) {
  // cos(pi/4), then 1 / (2 cos(n pi/8)) and 1 / (2 cos(n pi/16)).
  constexpr int COS_4 = 11585;
  constexpr int EIGHTH_1 = 8867, EIGHTH_3 = 21407;
  constexpr int SIXTEENTH_1 = 8352, SIXTEENTH_3 = 9852, SIXTEENTH_5 = 14745, SIXTEENTH_7 = 41990;
  // Damaged data would overflow 32 bits.
  const auto times = [](int64_t value, int factor) { return value * factor >> FRACTION_BITS; };
  const auto x = [&](int i) -> int64_t { return values[i * distance]; };

  const int64_t d = times(x(0), COS_4), b = times(x(4), COS_4), c = times(x(6) + x(2), COS_4);
  const int64_t p = times(c + x(2), EIGHTH_1), q = times(x(2) - c, EIGHTH_3);
  const int64_t even[] = {d + b + p, d - b + q, d - b - q, d + b - p};

  const int64_t a = x(3) + x(1), e = times(x(5) + x(3), COS_4), f = times(x(7) + x(5) + a, COS_4);
  const int64_t g = x(1) + e, h = x(1) - e, r = times(a - f, EIGHTH_3), s = times(a + f, EIGHTH_1);
  const int64_t odd[] = {times(g + s, SIXTEENTH_1), times(h + r, SIXTEENTH_3), times(h - r, SIXTEENTH_5),
                         times(g - s, SIXTEENTH_7)};

  for (int i = 0; i < 4; ++i) {
    values[i * distance] = static_cast<int16_t>((even[i] + odd[i]) >> 1);
    values[(7 - i) * distance] = static_cast<int16_t>((even[i] - odd[i]) >> 1);
  }
}

uint32_t JpegYCbCrToRgb(int y, int cb, int cr) {
  // Deliberately a little off the JFIF factors: changing them would shift the colours of existing logos.
  constexpr int64_t RED_CR = 23400, GREEN_CB = 5638, GREEN_CR = 11700, BLUE_CB = 28190;
  const auto channel = [y](int64_t chroma) {
    return static_cast<uint32_t>(std::clamp<int16_t>(static_cast<int16_t>(y + (chroma >> FRACTION_BITS)), 0, 255));
  };
  return Argb(0, channel(cr * RED_CR), channel(-cb * GREEN_CB - cr * GREEN_CR),
              channel((cb * GREEN_CB >> 3) + cb * BLUE_CB));
}

}  // namespace kit
