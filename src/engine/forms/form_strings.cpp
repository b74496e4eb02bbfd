#include "engine/forms/form_strings.h"

#include <algorithm>

#include "engine/hii/hii_strings.h"
#include "engine/hii/language.h"

namespace {

std::u16string TextOf(EFI_HII_HANDLE handle, uint16_t id) {
  return id == INVALID_STRING_ID ? u"" : GetHiiString(handle, id);
}

size_t Columns(std::u16string_view text) { return GetStringGlyphWidth(text) / GLYPH_WIDTH_PER_COLUMN; }

}  // namespace

size_t GetHiiStringDisplayWidth(EFI_HII_HANDLE handle, uint16_t id) { return Columns(TextOf(handle, id)); }

size_t GetHiiStringMaxLineWidth(EFI_HII_HANDLE handle, uint16_t id) {
  constexpr std::u16string_view LINE_BREAK = u"\r\n";
  const std::u16string text = TextOf(handle, id);
  size_t widest = 0;
  for (size_t start = 0; start < text.size();) {
    const size_t end = std::min(text.find(LINE_BREAK, start), text.size());
    widest = std::max(widest, Columns(std::u16string_view(text).substr(start, end - start)));
    start = end + LINE_BREAK.size();
  }
  return widest;
}

uint16_t SetStringInAllLanguages(EFI_HII_HANDLE handle, uint16_t id, std::u16string_view text) {
  for (const Language& language : Languages().table) {
    const uint16_t given = SetHiiString(handle, id, language.code, text);
    if (given != INVALID_STRING_ID) id = given;
  }
  return id;
}
