#include "gui/text/font_table.h"

#include <vector>

#include "gui/files/kit_file.h"
#include "kit/glyph_cache.h"
#include "platform/fv_file.h"

namespace {

struct FontFile {
  EFI_GUID guid;
  std::string_view path;            // where a drive may hold it instead
  const EFI_GUID* masks = nullptr;  // the file of its glyphs made at build time, in the firmware volumes
};
constexpr FontFile FONT_FILES[] = {
    {GuiFontFile1Guid, "file://european.ttf", &GuiGlyphMasks1Guid},
    {GuiFontFile2Guid, "file://han.ttf"},
    {GuiFontFile3Guid, "file://hangul.ttf"},
};

struct GuiFont {
  EFI_GUID file;
  std::unique_ptr<kit::Typeface> typeface;
};

std::vector<GuiFont> GuiFontTable;

// Empty when neither a firmware volume nor a file system has it.
PoolBuffer ReadFontFile(const FontFile& font) {
  PoolBuffer data;
  if (!IsError(ReadFvFileSection(font.guid, data))) return data;
  const std::unique_ptr<KitFile> file = FileOpen(font.path, KIT_FILE_READ);
  if (!file || !data.Resize(file->Size()) || file->FileRead(data) != data.size()) return {};
  return data;
}

}  // namespace

void LoadGuiResources() {
  kit::SetFileSource(&KitFiles());
  ReleaseGuiResources();
  for (const FontFile& font : FONT_FILES) {
    PoolBuffer data = ReadFontFile(font);
    if (data.empty()) continue;
    auto typeface = kit::CreateTypefaceFromStream(std::make_unique<kit::MemoryStream>(std::move(data)));
    if (!typeface) continue;
    // Without the file, or with one made from another font, the glyphs are rasterised as they are drawn.
    PoolBuffer masks;
    if (font.masks != nullptr && !IsError(ReadFvFileSection(*font.masks, masks))) {
      typeface->UseGlyphMasks(std::move(masks));
    }
    GuiFontTable.push_back({font.guid, std::move(typeface)});
  }
}

void ReleaseGuiResources() {
  GuiFontTable = std::vector<GuiFont>();
  kit::PurgeGlyphCache();
}

kit::Typeface* FindGuiTypeface(const EFI_GUID* fontFile) {
  for (const GuiFont& font : GuiFontTable) {
    if (fontFile != nullptr && font.file == *fontFile) return font.typeface.get();
  }
  return GuiFontTable.empty() ? nullptr : GuiFontTable.front().typeface.get();
}
