/*
 * Checks how the setup's fonts are loaded from firmware sections or a drive, chained for fallback,
 * turned into glyphs and released again. LoadGuiResources builds the chain from what the machine
 * holds at that moment, so tests first change the sections or files and then load. The typefaces
 * and the glyph cache are shared by the whole process; hence the fixture releases them after each
 * test, and tests that compare fresh glyphs purge the cache first.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/files/builtin_font.h"
#include "gui/files/kit_file.h"
#include "gui/text/font_table.h"
#include "kit/canvas.h"
#include "kit/font_engine.h"
#include "kit/glyph_cache.h"
#include "kit/glyph_masks.h"
#include "kit/path.h"
#include "kit/pixel_checks.h"
#include "kit/typeface.h"
#include "platform/fv_file.h"
#include "platform/uefi/firmware_volume.h"
#include "sandbox/machine.h"

namespace {

class FontsTest : public testing::Test {
 protected:
  // As setup does when it loads its fonts; some tests here draw without them.
  FontsTest() { kit::SetFileSource(&KitFiles()); }

  // Runs while `machine` still exists, whose pool holds the fonts' memory. Without it, the next
  // test would find this one's typefaces.
  void TearDown() override {
    ReleaseGuiResources();
    kit::ReleaseSystemTypefaces();
  }

  static std::string_view FamilyFor(char32_t character, kit::Typeface* face) {
    return kit::TypefaceForCharacter(*face, character).FamilyName();
  }

  sandbox::Machine machine;
};

TEST_F(FontsTest, TheFontFilesFormAChainThatCoversEveryLanguageName) {
  LoadGuiResources();
  kit::Typeface* first = FindGuiTypeface();
  ASSERT_NE(first, nullptr);
  for (const char32_t character : std::u32string_view(U"FrançaisEspañolРусский日本語한국어简体中文繁體↑↓←→°℃")) {
    // The plus makes the character an integer, which the stream can print as a hexadecimal code
    // point.
    EXPECT_TRUE(kit::TypefaceForCharacter(*first, character).HasCharacter(character)) << std::hex << +character;
  }
  EXPECT_EQ(FamilyFor(U'日', first), "SetupFront Han");
  EXPECT_EQ(FamilyFor(U'한', kit::DefaultTypeface()), "SetupFront Hangul");
  // The third file comes after the Han one, so a search that starts there finds no face with the
  // character and returns the face it started from.
  EXPECT_EQ(FamilyFor(U'日', FindGuiTypeface(&GuiFontFile3Guid)), "SetupFront Hangul") << "the chain runs one way";
  const EFI_GUID unknown = {};
  EXPECT_EQ(FindGuiTypeface(&unknown), first);
}

TEST_F(FontsTest, MissingAndDamagedFilesAreSkipped) {
  machine.RemoveSections(GuiFontFile1Guid, EFI_SECTION_RAW);
  machine.RemoveSections(GuiFontFile2Guid, EFI_SECTION_RAW);
  // The first 100 bytes of a real font: the section exists, but no face can be made from it. With
  // the first file gone too, the third becomes the head of the chain.
  machine.AddSection(GuiFontFile2Guid, EFI_SECTION_RAW, BuiltinFontFile().first(100));
  LoadGuiResources();
  EXPECT_EQ(FindGuiTypeface()->FamilyName(), "SetupFront Hangul");
  // The Hangul file has no Latin letters, so the search goes on to the built-in face.
  EXPECT_EQ(FamilyFor(U'A', FindGuiTypeface()), "Noto Sans");
  EXPECT_EQ(kit::CreateTypefaceFromStream(nullptr), nullptr);
}

TEST_F(FontsTest, AFileThatNoVolumeHoldsIsReadFromADrive) {
  const ByteSpan font = BuiltinFontFile();
  sandbox::Drive& stick = machine.AddDrive(sandbox::Bus::USB);
  stick.Write(u"\\european.ttf", sandbox::Bytes(font.begin(), font.end()));
  // Cut short like the section in the test above, but read from the drive.
  stick.Write(u"\\han.ttf", sandbox::Bytes(font.begin(), font.begin() + 100));
  machine.RemoveSections(GuiFontFile1Guid, EFI_SECTION_RAW);
  machine.RemoveSections(GuiFontFile2Guid, EFI_SECTION_RAW);
  LoadGuiResources();
  EXPECT_EQ(FindGuiTypeface()->FamilyName(), "Noto Sans");
  // The drive's copy has the built-in font's bytes, so the name alone would not tell whether it
  // was loaded for this GUID. The next line shows that a GUID without a face gives the first one.
  EXPECT_EQ(FindGuiTypeface(&GuiFontFile1Guid), FindGuiTypeface());
  EXPECT_EQ(FindGuiTypeface(&GuiFontFile2Guid), FindGuiTypeface()) << "a damaged file is skipped";
  EXPECT_EQ(FamilyFor(U'한', FindGuiTypeface()), "SetupFront Hangul");
}

// The built glyphs go with the one font they were made from, wherever it was read from, and with no other.
TEST_F(FontsTest, BuiltGlyphsServeOnlyTheFontTheyWereMadeFrom) {
  // Loads everything anew, so each call answers for the sections and files present by then. The
  // second font must have no masks in any of the cases.
  const auto masksOfFirstFont = [] {
    LoadGuiResources();
    const kit::GlyphMasks* masks = FindGuiTypeface(&GuiFontFile1Guid)->Masks();
    EXPECT_EQ(FindGuiTypeface(&GuiFontFile2Guid)->Masks(), nullptr);
    return masks != nullptr;
  };
  EXPECT_TRUE(masksOfFirstFont());

  // The bytes are saved before the section goes, to be served from the drive instead.
  PoolBuffer font;
  ASSERT_FALSE(IsError(ReadFvFileSection(GuiFontFile1Guid, font)));
  sandbox::Drive& stick = machine.AddDrive(sandbox::Bus::USB);
  stick.Write(u"\\european.ttf", sandbox::Bytes(font.begin(), font.end()));
  machine.RemoveSections(GuiFontFile1Guid, EFI_SECTION_RAW);
  EXPECT_TRUE(masksOfFirstFont()) << "the same bytes from a drive";

  PoolBuffer other;
  ASSERT_FALSE(IsError(ReadFvFileSection(GuiFontFile3Guid, other)));
  // Another font under the first one's name: the masks must be refused by content, not accepted by
  // name or GUID.
  stick.Write(u"\\european.ttf", sandbox::Bytes(other.begin(), other.end()));
  EXPECT_FALSE(masksOfFirstFont()) << "another font";

  // The right font returns, so that the shortened masks are the only thing wrong in the last case.
  stick.Write(u"\\european.ttf", sandbox::Bytes(font.begin(), font.end()));
  PoolBuffer masks;
  ASSERT_FALSE(IsError(ReadFvFileSection(GuiGlyphMasks1Guid, masks)));
  machine.RemoveSections(GuiGlyphMasks1Guid, EFI_SECTION_RAW);
  // The header is intact and only the data behind it is missing, so checking the header alone
  // would not do.
  machine.AddSection(GuiGlyphMasks1Guid, EFI_SECTION_RAW, ByteSpan(masks).first(sizeof(kit::GlyphMaskHeader)));
  EXPECT_FALSE(masksOfFirstFont()) << "a file cut short";
}

TEST_F(FontsTest, NothingOfTheFilesOutlivesSetup) {
  const sandbox::PoolUsage before = machine.Pool().Usage();
  const kit::Paint paint = {.textSize = 20};
  // The advance without the font files, to which each release must lead back. It is measured after
  // `before`, so the memory it takes has to be returned as well.
  const int32_t missing = kit::FindGlyph(U'日', paint).advance;
  // The second round shows that loading works again after a release.
  for (int entry = 0; entry < 2; ++entry) {
    LoadGuiResources();
    // Advances are 16.16 fixed point, and this glyph is as wide as the text size: 20 pixels are 20
    // << 16 = 1310720.
    EXPECT_EQ(kit::FindGlyph(U'日', paint).advance, 20 << 16);
    ReleaseGuiResources();
    EXPECT_EQ(FindGuiTypeface(), nullptr);
    // A glyph left in the cache would still give the width from the released font.
    EXPECT_EQ(kit::FindGlyph(U'日', paint).advance, missing);
  }
  kit::ReleaseSystemTypefaces();
  EXPECT_EQ(machine.Pool().Usage(), before);
}

// Copies the mask row by row, Width() bytes from each, so that nothing beyond the bounds enters
// the comparison. The bounds need not start at zero, and empty ones give an empty vector.
std::vector<uint8_t> CoverageOf(const kit::Mask& mask) {
  std::vector<uint8_t> coverage;
  const kit::IntRect& bounds = mask.Bounds();
  for (int y = bounds.top; y < bounds.bottom; ++y) {
    coverage.insert(coverage.end(), mask.At(bounds.left, y), mask.At(bounds.left, y) + bounds.Width());
  }
  return coverage;
}

struct GlyphPrint {
  int32_t advance, leftDelta, rightDelta;
  kit::IntRect bounds;
  std::vector<uint8_t> coverage;
  bool operator==(const GlyphPrint&) const = default;
};

// Copies all that it compares, because the glyph belongs to the cache and the test purges that
// between sizes.
GlyphPrint PrintOf(char32_t character, float textSize) {
  const kit::Glyph& glyph = kit::FindGlyph(character, {.textSize = textSize});
  return {glyph.advance, glyph.leftDelta, glyph.rightDelta, glyph.mask.Bounds(), CoverageOf(glyph.mask)};
}

// Each size of a face hints with a state of its own, so the order in which sizes are drawn changes no glyph.
TEST_F(FontsTest, GlyphsOfSizesDrawnInTurnMatchThoseOfEachSizeAlone) {
  LoadGuiResources();
  const std::u32string characters = U"Hamgw0%\u00e9\u65e5\ud55c";
  // 13 and 13.5 would share glyphs if a size were rounded down to whole pixels anywhere.
  const float sizes[] = {13, 16, 13.5f};
  std::vector<std::vector<GlyphPrint>> alone;
  for (const float size : sizes) {
    kit::PurgeGlyphCache();
    alone.emplace_back();
    for (const char32_t character : characters) alone.back().push_back(PrintOf(character, size));
  }
  kit::PurgeGlyphCache();
  // The loops are swapped against those above: now the size changes with every glyph, where before
  // one size drew all its characters.
  for (size_t i = 0; i < characters.size(); ++i) {
    for (size_t s = 0; s < std::size(sizes); ++s) {
      EXPECT_EQ(PrintOf(characters[i], sizes[s]), alone[s][i]) << "character " << i << " at size " << sizes[s];
    }
  }
  EXPECT_NE(alone[0][0], alone[1][0]) << "the sizes differ";
}

// Glyphs are rasterised straight from the font's outline; a path made from it gives the very same mask.
TEST_F(FontsTest, AGlyphsMaskIsThatOfItsOutlineAsAPath) {
  const FT_Face face = kit::DefaultTypeface()->Face();
  for (const int size : {11, 16, 40}) {
    // FreeType takes sizes in 64ths of a point, and a resolution of 0 means 72 dpi, where a point
    // is a pixel: 16 becomes 1024.
    ASSERT_EQ(FT_Set_Char_Size(face, 0, size * 64, 0, 0), 0);
    for (const char32_t character : std::u32string_view(U"g@ W")) {
      // The first clip has room for the whole glyph; the second, 4 by 6 pixels, cuts through it.
      // The space tests an empty outline.
      for (const kit::IntRect clip : {kit::IntRect{-100, -100, 100, 100}, kit::IntRect{2, -5, 6, 1}}) {
        SCOPED_TRACE(testing::Message() << "character " << static_cast<uint32_t>(character) << " at " << size
                                        << " clipped " << clip.left);
        ASSERT_EQ(FT_Load_Char(face, character, FT_LOAD_TARGET_NORMAL | FT_LOAD_NO_BITMAP), 0);
        const kit::Mask expected =
            kit::Path::FromOutline(face->glyph->outline).Transformed(kit::Matrix::Scaling(1, -1)).ToMask(clip);
        const kit::Mask mask = kit::Path::FlippedOutlineToMask(face->glyph->outline, clip);
        EXPECT_EQ(mask.Bounds(), expected.Bounds());
        EXPECT_EQ(CoverageOf(mask), CoverageOf(expected));
      }
    }
  }
}

TEST_F(FontsTest, FamiliesWithoutAFileGetTheBuiltInFace) {
  ASSERT_NE(kit::DefaultTypeface(), nullptr);
  for (const char* family : {"ARIAL", "serif", ""}) EXPECT_EQ(kit::FindSystemTypeface(family), kit::DefaultTypeface());
}

TEST_F(FontsTest, TextStandsOnItsBaselineAndTurnsWithTheCanvas) {
  kit::Bitmap bitmap(100, 100);
  kit::Canvas canvas(bitmap);
  canvas.DrawText(u"HH", {50, 50}, {.textSize = 28, .textAlign = kit::TextAlign::Right});
  const kit::IntRect upright = InkBounds(bitmap);
  EXPECT_EQ(upright.bottom, 50);
  EXPECT_EQ(upright.Height(), 20);
  // The text ends at x = 50, but the last H keeps a little blank space at its side, so its ink
  // ends about 2 pixels earlier.
  EXPECT_NEAR(upright.right, 48, 1);

  bitmap.Clear();
  canvas.Rotate(90, {50, 50});
  canvas.DrawText(u"HH", {50, 50}, {.textSize = 28});
  // After the quarter turn the baseline is the vertical line x = 50 and the letters rise to its
  // right, so the former bottom edge is now the left one.
  EXPECT_EQ(InkBounds(bitmap).left, 50);
  EXPECT_NEAR(InkBounds(bitmap).Height(), upright.Width(), 1);
}

}  // namespace
