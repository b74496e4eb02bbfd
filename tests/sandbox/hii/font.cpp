// Glyphs have the sizes of a board's system font, and for a shape a filled box.
#include <algorithm>

#include "platform/uefi/hii_font.h"
#include "sandbox/firmware/memory.h"
#include "sandbox/firmware/protocols.h"
#include "sandbox/hii/hii.h"
#include "sandbox/host/service.h"

namespace sandbox {
namespace {

// BASELINE doubles as the blank margin above and below the box that DrawGlyph fills.
constexpr uint16_t NARROW = 8, WIDE = 16, HEIGHT = 19, BASELINE = 4;
constexpr uint16_t SCREEN_WIDTH = 800, SCREEN_HEIGHT = 600;
constexpr uint32_t DIRECT_TO_SCREEN = 0x80;

// How a font display record starts.
struct Colors {
  // These defaults, light grey on black, apply when the caller passes no display info.
  EFI_GRAPHICS_OUTPUT_BLT_PIXEL foreground = {0x98, 0x98, 0x98, 0}, background = {};
};

// The caller receives this as raw bytes, so the order and size of the fields are part of the
// interface.
struct RowInfo {
  size_t startIndex, endIndex, lineHeight, lineWidth, baselineOffset;
};

EFI_HII_FONT_PROTOCOL font;
EFI_HII_IMAGE_PROTOCOL image;

// 0 when there is no glyph.
uint16_t GlyphWidth(char16_t c) {
  if ((c >= 0x3000 && c <= 0xD7A3) || (c >= 0xFF01 && c <= 0xFF60)) return WIDE;
  return (c >= u' ' && c < 0x7F) || (c >= 0xA0 && c < 0x2700) ? NARROW : 0;
}

Colors ColorsOf(const void* displayInfo) { return displayInfo ? Load<Colors>(displayInfo) : Colors{}; }

// The structure and its bitmap are separate pool blocks, so whoever frees an image has to free
// both.
EFI_IMAGE_OUTPUT* NewImage(uint16_t width, uint16_t height, const Colors& colors) {
  EFI_IMAGE_OUTPUT output = {width, height};
  EFI_IMAGE_OUTPUT* result = nullptr;
  if (IsError(GivePoolCopy(std::vector(size_t{width} * height, colors.background), &output.Image.Bitmap)))
    return nullptr;
  // Without the structure nobody could reach the pixels, so they go back to the pool.
  if (IsError(GivePoolCopy(BytesOf(output), &result))) PoolFree(output.Image.Bitmap);
  return result;
}

void DrawGlyph(EFI_IMAGE_OUTPUT& output, size_t left, size_t top, char16_t character, const Colors& colors) {
  // A character without a glyph has width 0 and is drawn as a narrow box instead.
  const size_t width = std::max(GlyphWidth(character), NARROW);
  // Pixels past the right or bottom edge are skipped: at left 796 in an image 800 wide, 4 of 8
  // columns remain.
  for (size_t y = 0; y < HEIGHT && top + y < output.Height; ++y) {
    for (size_t x = 0; x < width && left + x < output.Width; ++x) {
      // A narrow glyph has ink in columns 1 to 6 and rows 4 to 14, which keeps neighbouring boxes
      // apart.
      const bool ink = character != u' ' && x > 0 && x + 1 < width && y >= BASELINE && y < HEIGHT - BASELINE;
      output.Image.Bitmap[(top + y) * output.Width + left + x] = ink ? colors.foreground : colors.background;
    }
  }
}

EFI_STATUS GetGlyph(char16_t character, const void* displayInfo, EFI_IMAGE_OUTPUT** output, size_t* baseline) {
  // The image is always a new one, so the caller's pointer must be null on entry.
  if (!output || *output) return EFI_INVALID_PARAMETER;
  if (GlyphWidth(character) == 0) return EFI_WARN_UNKNOWN_GLYPH;
  *output = NewImage(GlyphWidth(character), HEIGHT, ColorsOf(displayInfo));
  if (!*output) return EFI_OUT_OF_RESOURCES;
  DrawGlyph(**output, 0, 0, character, ColorsOf(displayInfo));
  if (baseline) *baseline = BASELINE;
  return EFI_SUCCESS;
}

// One line only. Without an image to draw into, the caller gets one of a whole screen.
EFI_STATUS StringToImage(uint32_t flags, const char16_t* text, const void* displayInfo, EFI_IMAGE_OUTPUT** output,
                         size_t x, size_t y, void** rows, size_t* rowCount, size_t*) {
  if (!text || !output) return EFI_INVALID_PARAMETER;
  if (flags & DIRECT_TO_SCREEN) return EFI_UNSUPPORTED;
  const Colors colors = ColorsOf(displayInfo);
  if (!*output) *output = NewImage(SCREEN_WIDTH, SCREEN_HEIGHT, colors);
  if (!*output) return EFI_OUT_OF_RESOURCES;
  RowInfo row = {0, 0, HEIGHT, 0, BASELINE};
  // endIndex ends on the last character, not past it: 2 for "abc", and 0 for an empty text as well
  // as for a single character.
  for (size_t i = 0; text[i]; row.endIndex = i++) {
    DrawGlyph(**output, x + row.lineWidth, y, text[i], colors);
    // Must advance by the same width that DrawGlyph uses, or characters would overlap or leave
    // gaps.
    row.lineWidth += std::max(GlyphWidth(text[i]), NARROW);
  }
  if (rowCount) *rowCount = 1;
  return rows ? GivePoolCopy(BytesOf(row), rows) : EFI_SUCCESS;
}

}  // namespace

void InstallHiiFontAndImage() {
  BindWithoutSelf<GetGlyph>(font.GetGlyph);
  BindWithoutSelf<StringToImage>(font.StringToImage);
  BindStatus<EFI_NOT_FOUND>(image.GetImage);
  Install(Install(nullptr, font.GUID, &font), image.GUID, &image);
}

}  // namespace sandbox
