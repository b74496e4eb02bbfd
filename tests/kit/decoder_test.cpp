#include <gtest/gtest.h>
#include <zlib.h>

#include <cmath>
#include <numbers>

#include "kit/decode/image_decoder.h"
#include "kit/decode/jpeg.h"
#include "kit/pixel_checks.h"
#include "kit/sample_pictures.h"
#include "post/logo/picture_decoders.h"
#include "sandbox/machine.h"

namespace {

using sandbox::Bytes;

class DecoderTest : public testing::Test {
 protected:
  sandbox::Machine machine;
};

size_t FindMarker(const Bytes& jpeg, uint8_t marker) {
  return std::ranges::search(jpeg, Bytes{0xFF, marker}).begin() - jpeg.begin();
}

EFI_STATUS Convert(const SamplePicture& sample, ByteSpan file, BltPicture& picture) {
  return sample.name.ends_with(".bmp") ? ConvertBmpToBlt(file, picture) : ConvertJpegToBlt(file, picture);
}

// Our JPEG decoder truncates in its transform, has colour factors that are two percent off, and repeats chroma samples
// where Pillow interpolates. The raw PNGs, with unfiltered rows, are of the form that the build stores its pictures in,
// which is inflated in one go; one of them has a filtered row, which sends it the general way after all. The interlaced
// one is read in seven passes into a bitmap that was not cleared: together they must write every pixel.
constexpr std::pair<std::string_view, int> TOLERANCES[] = {
    {"1.bmp", 0},           {"4.bmp", 0},          {"8.bmp", 0},          {"24.bmp", 0},         {"32.bmp", 0},
    {"444.jpg", 9},         {"detail.jpg", 7},     {"420.jpg", 14},       {"rgb.png", 0},        {"rgba.png", 0},
    {"1.png", 0},           {"palette.png", 0},    {"grey_alpha.png", 0}, {"grey.png", 0},       {"palette8.png", 0},
    {"palette2.png", 0},    {"grey16.png", 0},     {"raw.png", 0},        {"raw_opaque.png", 0}, {"raw_split.png", 0},
    {"raw_one_sub.png", 0}, {"interlaced.png", 0},
};

TEST_F(DecoderTest, BitmapsMatchAnIndependentDecoder) {
  for (const auto& [name, tolerance] : TOLERANCES) {
    SCOPED_TRACE(name);
    const SamplePicture& sample = Sample(name);
    std::vector<uint32_t> expected = sample.colors;
    for (uint32_t& color : expected) color = kit::Premultiply(color);

    const kit::Bitmap bitmap = kit::DecodeImage(sample.file);
    EXPECT_EQ(bitmap.Width(), sample.width);
    EXPECT_LE(Distance(bitmap.Pixels(), expected), tolerance);
    EXPECT_EQ(bitmap.IsOpaque(), std::ranges::min(expected) >= kit::BLACK);
  }
}

void AppendBigEndian(Bytes& to, uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) to.push_back(static_cast<uint8_t>(value >> shift));
}

// How a stream of rows may differ from what a picture's header promises.
struct StreamForm {
  int windowBits = 15;  // as its header gives, whatever its copies were found in
  size_t rowBytesLeftOut = 0;
  size_t endLeftOut = 0;  // of the stream, which then holds every row but never ends
};

// A PNG of the form that the build stores: unfiltered rows of red, green, blue and alpha bytes.
Bytes RawPng(uint32_t width, uint32_t height, const Bytes& pixels, const StreamForm& form = {}) {
  Bytes rows;
  for (size_t at = 0; at < pixels.size(); at += width * 4) {
    rows.push_back(0);
    rows.insert(rows.end(), pixels.begin() + at, pixels.begin() + at + width * 4);
  }
  rows.resize(rows.size() - form.rowBytesLeftOut);
  uLongf size = compressBound(rows.size());
  Bytes deflated(size);
  EXPECT_EQ(compress(deflated.data(), &size, rows.data(), rows.size()), Z_OK);
  deflated.resize(size - form.endLeftOut);
  constexpr int SMALLEST_WINDOW_BITS = 8, CHECK_DIVISOR = 31;
  deflated[0] = static_cast<uint8_t>((form.windowBits - SMALLEST_WINDOW_BITS) << 4 | Z_DEFLATED);
  deflated[1] = static_cast<uint8_t>((CHECK_DIVISOR - deflated[0] * 256 % CHECK_DIVISOR) % CHECK_DIVISOR);
  Bytes file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  const auto chunk = [&file](std::string_view type, const Bytes& body) {
    AppendBigEndian(file, body.size());
    const size_t start = file.size();
    file.insert(file.end(), type.begin(), type.end());
    file.insert(file.end(), body.begin(), body.end());
    AppendBigEndian(file, crc32(0, &file[start], file.size() - start));
  };
  Bytes header;
  AppendBigEndian(header, width);
  AppendBigEndian(header, height);
  header.insert(header.end(), {8, 6, 0, 0, 0});
  chunk("IHDR", header);
  chunk("IDAT", deflated);
  chunk("IEND", {});
  return file;
}

// Every level of every channel under every alpha, four pixels at a time where they can be, each with its own alpha.
TEST_F(DecoderTest, PremultiplyingKeepsToItsFormulaForEveryLevelAndAlpha) {
  constexpr uint32_t SIDE = 256;
  Bytes pixels;
  std::vector<uint32_t> expected;
  for (uint32_t level = 0; level < SIDE; ++level) {
    for (uint32_t alpha = 0; alpha < SIDE; ++alpha) {
      const uint8_t red = level, green = 255 - level, blue = level * 7;
      pixels.insert(pixels.end(), {red, green, blue, static_cast<uint8_t>(alpha)});
      expected.push_back(kit::Premultiply(kit::Argb(alpha, red, green, blue)));
    }
  }
  const kit::Bitmap bitmap = kit::DecodeImage(RawPng(SIDE, SIDE, pixels));
  ASSERT_EQ(bitmap.Width(), static_cast<int>(SIDE));
  EXPECT_TRUE(std::ranges::equal(bitmap.Pixels(), expected));
  EXPECT_FALSE(bitmap.IsOpaque());
}

// libpng inflates a row at a time through the window that the stream's header gives, and refuses a copy from further
// back; a picture must not show when that is so, and must when the window holds the whole of it.
TEST_F(DecoderTest, ACopyFromBeyondTheStreamsWindowFails) {
  constexpr uint32_t WIDTH = 40, HEIGHT = 30, PERIOD = 3;
  Bytes pattern(WIDTH * 4 * PERIOD), pixels;
  for (size_t at = 0; at < pattern.size(); ++at) pattern[at] = static_cast<uint8_t>(at * 167 + (at >> 3) * 29);
  for (uint32_t y = 0; y < HEIGHT; ++y) {
    pixels.insert(pixels.end(), pattern.begin() + y % PERIOD * WIDTH * 4,
                  pattern.begin() + (y % PERIOD + 1) * WIDTH * 4);
  }
  // The rows repeat three rows, 483 bytes, back.
  EXPECT_TRUE(kit::DecodeImage(RawPng(WIDTH, HEIGHT, pixels, {.windowBits = 8})).IsEmpty());
  EXPECT_EQ(kit::DecodeImage(RawPng(WIDTH, HEIGHT, pixels, {.windowBits = 9})).Width(), static_cast<int>(WIDTH));
  // Three rows of four pixels, with their filter bytes, fit in the smallest window.
  EXPECT_EQ(
      kit::DecodeImage(RawPng(4, PERIOD, Bytes(pixels.begin(), pixels.begin() + 4 * 4 * PERIOD), {.windowBits = 8}))
          .Height(),
      static_cast<int>(PERIOD));
}

TEST_F(DecoderTest, BltPicturesMatchAnIndependentDecoder) {
  for (const auto& [name, tolerance] : {std::pair{"4.bmp", 0}, {"24.bmp", 0}, {"420.jpg", 14}, {"restarts.jpg", 8}}) {
    SCOPED_TRACE(name);
    const SamplePicture& sample = Sample(name);
    std::vector<uint32_t> expected = sample.colors;
    for (uint32_t& color : expected) color = kit::WithAlpha(color, 0);

    BltPicture picture;
    ASSERT_EQ(Convert(sample, sample.file, picture), EFI_SUCCESS);
    EXPECT_EQ(picture.width, static_cast<uint32_t>(sample.width));
    const std::span pixels(reinterpret_cast<const uint32_t*>(picture.buffer.data()), picture.width * picture.height);
    EXPECT_LE(Distance(pixels, expected), tolerance);
  }
}

TEST_F(DecoderTest, TheTransformOfEachCoefficientIsItsCosine) {
  for (int k = 0; k < 8; ++k) {
    int16_t values[8] = {};
    values[k] = 10000;
    kit::JpegIdct8(values, 1);
    for (int x = 0; x < 8; ++x) {
      const double exact =
          5000 * std::cos((2 * x + 1) * k * std::numbers::pi / 16) / (k == 0 ? std::numbers::sqrt2 : 1);
      EXPECT_NEAR(values[x], exact, 3) << k;
    }
  }
}

TEST_F(DecoderTest, ColourConversionKeepsItsFactors) {
  EXPECT_EQ(kit::JpegYCbCrToRgb(128, 0, 0), 0x808080u);
  EXPECT_EQ(kit::JpegYCbCrToRgb(255, 0, 127), 0xFFA4FFu);
  EXPECT_EQ(kit::JpegYCbCrToRgb(100, 50, -100), 0x009ABCu);
}

TEST_F(DecoderTest, JpegsThatWeCannotDecodeFailInsteadOfShowingBlack) {
  for (const char* name : {"422.jpg", "progressive.jpg", "grey.jpg"}) {
    BltPicture picture;
    EXPECT_EQ(ConvertJpegToBlt(Sample(name).file, picture), EFI_UNSUPPORTED) << name;
    EXPECT_TRUE(kit::DecodeImage(Sample(name).file).IsEmpty()) << name;
  }
}

TEST_F(DecoderTest, OnlyThePowerOnScreenTakesRestartsAndFilesWithoutJfifMark) {
  Bytes exif = Sample("444.jpg").file;
  exif[FindMarker(exif, 0xE0) + 1] = 0xE1;
  for (const Bytes& file : {exif, Sample("restarts.jpg").file}) {
    BltPicture picture;
    EXPECT_EQ(ConvertJpegToBlt(file, picture), EFI_SUCCESS);
    EXPECT_TRUE(kit::DecodeImage(file).IsEmpty());
  }
}

TEST_F(DecoderTest, FillBytesAndMarkersInsideASegmentArePassedOver) {
  Bytes file = Sample("444.jpg").file;
  const Bytes thumbnail = {0xFF, 0xFF, 0xFF, 0xE1, 0, 8, 0xFF, 0xDD, 0xFF, 0xC0, 0xFF, 0xD9, 0xFF};
  file.insert(file.begin() + FindMarker(file, 0xDB), thumbnail.begin(), thumbnail.end());
  EXPECT_EQ(Distance(kit::DecodeImage(file).Pixels(), kit::DecodeImage(Sample("444.jpg").file).Pixels()), 0);
}

TEST_F(DecoderTest, EveryTruncationFails) {
  // What follows the last pixel is not needed.
  for (const auto& [name, trailer] :
       {std::pair{"1.bmp", 3}, {"420.jpg", 2}, {"palette.png", 12}, {"raw.png", 12}, {"raw_split.png", 12}}) {
    const Bytes& file = Sample(name).file;
    for (size_t size = 0; size < file.size() - trailer; ++size) {
      const Bytes cut(file.begin(), file.begin() + size);
      ASSERT_TRUE(kit::DecodeImage(cut).IsEmpty()) << name << " cut to " << size;
    }
  }
}

// The inflated bytes carry no checksum that is read; the CRC of the chunk that holds them must catch a change, also in
// the header, and in the last of several chunks.
TEST_F(DecoderTest, AChangedByteOfAPictureFails) {
  constexpr size_t LOW_BYTE_OF_WIDTH = 19, BEFORE_THE_LAST_CRC = 20;
  for (const char* name : {"rgba.png", "raw.png", "raw_split.png"}) {
    const Bytes& file = Sample(name).file;
    const size_t data = std::ranges::search(file, Bytes{'I', 'D', 'A', 'T'}).begin() - file.begin() + 4;
    for (const size_t at : {LOW_BYTE_OF_WIDTH, data, data + 5, data + 20, file.size() - BEFORE_THE_LAST_CRC}) {
      Bytes changed = file;
      changed[at] ^= 0x10;
      EXPECT_TRUE(kit::DecodeImage(changed).IsEmpty()) << name << " at " << at;
    }
  }
}

// Each chunk is whole and its CRC right, but the rows are a row or a pixel short, or the stream never ends after the
// last of them: nothing of the picture may be shown.
TEST_F(DecoderTest, APictureWhoseDataEndsEarlyFails) {
  EXPECT_TRUE(kit::DecodeImage(Sample("raw_short.png").file).IsEmpty());
  constexpr uint32_t SIDE = 20;
  const Bytes pixels(SIDE * SIDE * 4, 0x40);
  ASSERT_FALSE(kit::DecodeImage(RawPng(SIDE, SIDE, pixels)).IsEmpty());
  for (const StreamForm& form : {StreamForm{.rowBytesLeftOut = 4}, StreamForm{.endLeftOut = 4}}) {
    EXPECT_TRUE(kit::DecodeImage(RawPng(SIDE, SIDE, pixels, form)).IsEmpty()) << form.rowBytesLeftOut;
  }
}

TEST_F(DecoderTest, BadHeadersAreRefusedBeforeAnythingIsAllocated) {
  const size_t frame = FindMarker(Sample("444.jpg").file, 0xC0);
  const struct {
    const char* name;
    size_t offset;
    Bytes patch;
  } cases[] = {
      {"8.bmp", 30, {1}},                          // Run-length coded.
      {"24.bmp", 28, {16}},                        // Another depth.
      {"24.bmp", 18, {0, 0, 0, 0}},                // No width.
      {"24.bmp", 22, {0xEB, 0xFF, 0xFF, 0xFF}},    // Top-down.
      {"24.bmp", 10, {0xF0, 0xFF, 0xFF, 0xFF}},    // Rows far beyond the file.
      {"24.bmp", 10, {0, 0, 0, 0}},                // Rows over the headers.
      {"24.bmp", 14, {0xF0, 0xFF, 0, 0}},          // An information header longer than the file.
      {"24.bmp", 14, {12, 0, 0, 0}},               // One too short to hold the fields.
      {"8.bmp", 10, {54, 0, 0, 0}},                // Colour indexes without a colour table.
      {"444.jpg", frame + 5, {0, 0}},              // No height.
      {"444.jpg", frame + 5, {0x70, 0, 0x70, 0}},  // Far more pixels than data.
      {"444.jpg", frame + 2, {0, 1}},              // A segment shorter than its length field.
  };
  for (const auto& [name, offset, patch] : cases) {
    Bytes file = Sample(name).file;
    std::ranges::copy(patch, file.begin() + offset);
    BltPicture picture;
    EXPECT_EQ(Convert(Sample(name), file, picture), EFI_UNSUPPORTED) << name << " at " << offset;
    EXPECT_FALSE(picture.buffer);
  }
}

TEST_F(DecoderTest, TheCallersBufferIsUsedOnlyWhenLargeEnough) {
  for (const char* name : {"24.bmp", "420.jpg"}) {
    const SamplePicture& sample = Sample(name);
    const size_t needed = sample.colors.size() * 4;
    BltPicture small{.buffer = PoolBuffer::Zeroed(needed - 1)}, exact{.buffer = PoolBuffer::Zeroed(needed)}, none;
    const uint8_t* block = exact.buffer.data();
    EXPECT_EQ(Convert(sample, sample.file, small), EFI_BUFFER_TOO_SMALL);
    EXPECT_EQ(small.neededSize, needed);
    EXPECT_EQ(Convert(sample, sample.file, exact), EFI_SUCCESS);
    EXPECT_EQ(exact.buffer.data(), block);

    machine.Pool().FailLargerThan(needed - 1);
    EXPECT_EQ(Convert(sample, sample.file, none), EFI_OUT_OF_RESOURCES);
    EXPECT_TRUE(kit::DecodeImage(sample.file).IsEmpty());
    machine.Pool().StopFailing();
  }
}

}  // namespace
