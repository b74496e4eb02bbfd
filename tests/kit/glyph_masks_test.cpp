#include "kit/glyph_masks.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <vector>

#include "gui/text/font_table.h"
#include "kit/typeface.h"
#include "platform/byte_reader.h"
#include "platform/fv_file.h"
#include "sandbox/machine.h"

namespace kit {
namespace {

constexpr int LARGEST_SIZE = 64;            // in pixels, above any that the pages use
constexpr char32_t LAST_CHARACTER = 0x2FF;  // past the Latin blocks

std::vector<uint8_t> CoverageOf(const Mask& mask) {
  std::vector<uint8_t> coverage;
  const IntRect& bounds = mask.Bounds();
  for (int y = bounds.top; y < bounds.bottom; ++y) {
    coverage.insert(coverage.end(), mask.At(bounds.left, y), mask.At(bounds.left, y) + bounds.Width());
  }
  return coverage;
}

void ExpectSameGlyph(const Glyph& actual, const Glyph& expected) {
  EXPECT_EQ(actual.advance, expected.advance);
  EXPECT_EQ(actual.leftDelta, expected.leftDelta);
  EXPECT_EQ(actual.rightDelta, expected.rightDelta);
  EXPECT_EQ(actual.mask.Bounds(), expected.mask.Bounds());
  EXPECT_EQ(CoverageOf(actual.mask), CoverageOf(expected.mask));
}

// With the file's CRC-32 made anew, as the tool would stamp it: a damaged file that gets past that check still meets
// the bounds checks of its entries.
PoolBuffer Restamped(ByteSpan bytes) {
  PoolBuffer file = PoolBuffer::CopyOf(bytes);
  if (file.size() < sizeof(GlyphMaskHeader)) return file;
  auto header = ReadAt<GlyphMaskHeader>(file, 0);
  header.fileCrc = Crc32(ByteSpan(file).subspan(GLYPH_MASK_CHECKED_FROM));
  std::memcpy(file.data(), &header, sizeof(header));
  return file;
}

class GlyphMasksTest : public testing::Test {
 protected:
  GlyphMasksTest() {
    EXPECT_FALSE(IsError(ReadFvFileSection(GuiFontFile1Guid, font)));
    EXPECT_FALSE(IsError(ReadFvFileSection(GuiGlyphMasks1Guid, masks)));
    face = Typeface::Open(std::make_unique<MemoryStream>(ByteSpan(font)));
  }
  ~GlyphMasksTest() override {
    face.reset();
    ReleaseSystemTypefaces();
  }

  // Every glyph of every size that the file holds, looked up; those found are handed on.
  template <typename Check>
  static size_t LookUpAll(const GlyphMasks& file, Check check) {
    size_t found = 0;
    for (int pixels = 1; pixels <= LARGEST_SIZE; ++pixels) {
      for (char32_t codePoint = 0; codePoint <= LAST_CHARACTER; ++codePoint) {
        Glyph glyph;
        if (!file.Find(GlyphCacheSize(static_cast<float>(pixels)), codePoint, glyph)) continue;
        ++found;
        check(pixels, codePoint, glyph);
      }
    }
    return found;
  }

  sandbox::Machine machine;
  PoolBuffer font, masks;
  std::unique_ptr<Typeface> face;
};

// Exactly what rasterising the outline at run time gives, down to each coverage byte, in whatever order setup draws.
TEST_F(GlyphMasksTest, EveryBuiltGlyphIsTheOneRasterisedFromItsOutline) {
  ASSERT_NE(face, nullptr);
  ASSERT_TRUE(face->UseGlyphMasks(std::move(masks)));
  // The tool rasterised them size by size, in the order of their code points; here each size's hinting has first seen
  // the others, the last one first.
  std::vector<Paint> paints;
  std::vector<char32_t> codePoints;
  LookUpAll(*face->Masks(), [&](int pixels, char32_t codePoint, const Glyph&) {
    paints.push_back({.typeface = face.get(), .textSize = static_cast<float>(pixels)});
    codePoints.push_back(codePoint);
  });
  for (size_t i = paints.size(); i-- > 0;) (void)RenderGlyph(codePoints[i], paints[i]);
  const size_t found = LookUpAll(*face->Masks(), [&](int pixels, char32_t codePoint, const Glyph& built) {
    SCOPED_TRACE(testing::Message() << "U+" << std::hex << +codePoint << std::dec << " at " << pixels << " pixels");
    const Paint paint = {.typeface = face.get(), .textSize = static_cast<float>(pixels)};
    const Glyph outline = RenderGlyph(codePoint, paint);
    ExpectSameGlyph(built, outline);
    SCOPED_TRACE("as the glyph cache serves it");
    ExpectSameGlyph(FindGlyph(codePoint, paint), outline);
  });
  EXPECT_EQ(found, face->Masks()->GlyphCount()) << "each entry is found by its size and code point";
  EXPECT_GT(found, 0u);
}

TEST_F(GlyphMasksTest, AFileMadeFromOtherFontBytesIsRefused) {
  std::vector<uint8_t> changed(font.begin(), font.end());
  changed[changed.size() / 2] ^= 1;
  EXPECT_EQ(GlyphMasks::Open(PoolBuffer::CopyOf(masks), changed), nullptr) << "one bit";
  EXPECT_EQ(GlyphMasks::Open(PoolBuffer::CopyOf(masks), ByteSpan(font).first(font.size() - 1)), nullptr) << "shorter";
  EXPECT_NE(GlyphMasks::Open(PoolBuffer::CopyOf(masks), font), nullptr);
}

// Whatever the header says of the file, or a byte changed anywhere after it: the whole file is refused.
TEST_F(GlyphMasksTest, AFileOfAnotherVersionOrDamagedIsRefused) {
  struct Change {
    const char* what;
    size_t offset;
  };
  const size_t coverage = masks.size() - 1;
  const Change changes[] = {
      {"magic", offsetof(GlyphMaskHeader, magic)},
      {"version", offsetof(GlyphMaskHeader, version)},
      {"font length", offsetof(GlyphMaskHeader, fontLength)},
      {"font CRC", offsetof(GlyphMaskHeader, fontCrc)},
      {"file CRC", offsetof(GlyphMaskHeader, fileCrc)},
      {"strike count", offsetof(GlyphMaskHeader, strikeCount)},
      {"a strike's size", sizeof(GlyphMaskHeader) + offsetof(GlyphMaskStrike, size)},
      {"a glyph's advance",
       ReadAt<GlyphMaskStrike>(masks, sizeof(GlyphMaskHeader)).offset + offsetof(GlyphMaskEntry, advance)},
      {"the last coverage byte", coverage},
  };
  for (const Change& change : changes) {
    PoolBuffer changed = PoolBuffer::CopyOf(masks);
    changed[change.offset] ^= 1;
    EXPECT_EQ(GlyphMasks::Open(std::move(changed), font), nullptr) << change.what;
  }
  EXPECT_NE(GlyphMasks::Open(PoolBuffer::CopyOf(masks), font), nullptr);
}

// A file cut short anywhere, or with any byte changed, that still gets past its check loses glyphs but is never read
// out of bounds (as ASan sees).
TEST_F(GlyphMasksTest, ACutOrGarbledFileIsReadWithinItsBounds) {
  const size_t index =
      sizeof(GlyphMaskHeader) + ReadAt<GlyphMaskHeader>(masks, 0).strikeCount * sizeof(GlyphMaskStrike);
  for (size_t length = 0; length < index; ++length) {
    EXPECT_EQ(GlyphMasks::Open(Restamped(ByteSpan(masks).first(length)), font), nullptr) << length;
  }
  constexpr size_t CUTS = 40;
  for (size_t cut = 0; cut < CUTS; ++cut) {
    const size_t length = index + (masks.size() - index) * cut / CUTS;
    EXPECT_EQ(GlyphMasks::Open(PoolBuffer::CopyOf(ByteSpan(masks).first(length)), font), nullptr) << length;
    const auto file = GlyphMasks::Open(Restamped(ByteSpan(masks).first(length)), font);
    ASSERT_NE(file, nullptr) << "the header and size table are whole";
    EXPECT_LE(LookUpAll(*file, [](int, char32_t, const Glyph&) {}), file->GlyphCount());
  }

  uint32_t random = 12345;
  const auto next = [&] { return random = random * 1103515245 + 12345; };
  constexpr int GARBLINGS = 60;
  for (int garbling = 0; garbling < GARBLINGS; ++garbling) {
    PoolBuffer garbled = PoolBuffer::CopyOf(masks);
    // Mostly within the tables, where a wrong number leads furthest.
    const size_t span = garbling % 2 == 0 ? index + 4096 : garbled.size();
    for (int byte = 0; byte < 4; ++byte) garbled[next() % span] = static_cast<uint8_t>(next() >> 16);
    const auto file = GlyphMasks::Open(Restamped(garbled), font);
    if (file) LookUpAll(*file, [](int, char32_t, const Glyph& glyph) { (void)CoverageOf(glyph.mask); });
  }
}

}  // namespace
}  // namespace kit
