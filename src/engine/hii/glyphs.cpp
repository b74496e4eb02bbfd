#include <algorithm>

#include "engine/hii/hii_protocols.h"
#include "engine/hii/hii_strings.h"

namespace {

constexpr size_t NARROW_GLYPH_WIDTH = 8;
constexpr size_t CODE_POINT_COUNT = 0x10000;

// Pixels per code point; 0 until the font service has been asked.
PoolBuffer glyphWidths;

struct ImageDeleter {
  void operator()(EFI_IMAGE_OUTPUT* image) const {
    FreeBootPool(image->Image.Bitmap);
    FreeBootPool(image);
  }
};
using FontImage = std::unique_ptr<EFI_IMAGE_OUTPUT, ImageDeleter>;

// 0 for a character without a glyph; nothing when the font service fails.
std::optional<uint8_t> GlyphWidth(char16_t character) {
  if (glyphWidths && glyphWidths[character] != 0) return glyphWidths[character];
  EFI_IMAGE_OUTPUT* output = nullptr;
  const EFI_STATUS status = Hii().font->GetGlyph(Hii().font, character, nullptr, &output, nullptr);
  if (IsError(status)) return std::nullopt;
  const FontImage image(output);
  if (!image || status == EFI_WARN_UNKNOWN_GLYPH) return 0;
  const auto width = static_cast<uint8_t>(image->Width);
  if (glyphWidths) glyphWidths[character] = width;
  return width;
}

// A font service may draw on an image as large as the screen; its rows say how much of that is text.
void MeasureText(const EFI_IMAGE_OUTPUT& image, std::span<const EFI_HII_ROW_INFO> rows, RenderedString& text) {
  size_t width = 0, height = 0;
  for (const EFI_HII_ROW_INFO& row : rows) {
    width = std::max<size_t>(width, row.LineWidth);
    height += row.LineHeight;
  }
  text.width = rows.empty() ? image.Width : std::min<size_t>(width, image.Width);
  text.height = rows.empty() ? image.Height : std::min<size_t>(height, image.Height);
}

}  // namespace

size_t GetStringGlyphWidth(std::u16string_view text) {
  if (!Hii().font && IsError(LocateHiiProtocols())) return 0;
  if (!glyphWidths) glyphWidths = PoolBuffer::Zeroed(CODE_POINT_COUNT);
  size_t pixels = 0;
  for (const char16_t character : text) {
    std::optional<uint8_t> width = GlyphWidth(character);
    if (width == 0) width = GlyphWidth(u' ');
    if (!width) break;
    pixels += *width;
  }
  return pixels / NARROW_GLYPH_WIDTH * GLYPH_WIDTH_PER_COLUMN;
}

void FreeGlyphWidthCache() { glyphWidths = {}; }

EFI_STATUS RenderStringToImage(std::u16string_view text, EFI_GRAPHICS_OUTPUT_BLT_PIXEL foreground,
                               EFI_GRAPHICS_OUTPUT_BLT_PIXEL background, RenderedString& image) {
  if (const EFI_STATUS status = LocateHiiProtocols(); IsError(status)) return status;
  const EFI_FONT_DISPLAY_INFO style = {foreground, background, EFI_FONT_INFO_SYSTEM_FACE};
  EFI_IMAGE_OUTPUT* output = nullptr;
  void* rows = nullptr;
  UINTN rowCount = 0;
  const EFI_STATUS status = Hii().font->StringToImage(Hii().font, EFI_HII_OUT_FLAG_WRAP, std::u16string(text).c_str(),
                                                      &style, &output, 0, 0, &rows, &rowCount, nullptr);
  if (IsError(status)) return status;
  const FontImage drawn(output);
  const PoolPtr<EFI_HII_ROW_INFO> rowInfo(static_cast<EFI_HII_ROW_INFO*>(rows));
  if (!drawn || !drawn->Image.Bitmap) return EFI_DEVICE_ERROR;

  MeasureText(*drawn, {rowInfo.get(), rowInfo ? rowCount : 0}, image);
  image.pixels = PoolBuffer::Zeroed(image.width * image.height * sizeof(EFI_GRAPHICS_OUTPUT_BLT_PIXEL));
  if (!image.pixels) return EFI_OUT_OF_RESOURCES;
  uint8_t* end = image.pixels.begin();
  for (size_t y = 0; y < image.height; ++y) {
    end = std::ranges::copy(BytesIn(std::span(drawn->Image.Bitmap + y * drawn->Width, image.width)), end).out;
  }
  return EFI_SUCCESS;
}
