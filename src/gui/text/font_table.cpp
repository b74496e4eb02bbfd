#include "gui/text/font_table.h"

#include <vector>

#include "kit/glyph_cache.h"
#include "post/fv_file.h"

namespace {

struct GuiFont {
  EFI_GUID file;
  std::unique_ptr<kit::Typeface> typeface;
};

std::vector<GuiFont> GuiFontTable;

}  // namespace

void LoadGuiResources() {
  ReleaseGuiResources();
  for (const EFI_GUID& file : {GuiFontFile1Guid, GuiFontFile2Guid, GuiFontFile3Guid}) {
    PoolBuffer data;
    if (IsError(ReadFvFileSection(file, data))) continue;
    if (auto typeface = kit::CreateTypefaceFromStream(std::make_unique<kit::MemoryStream>(std::move(data)))) {
      GuiFontTable.push_back({file, std::move(typeface)});
    }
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
