// Strings and glyphs from the HII database.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/setup_data/own_package.h"
#include "platform/pool.h"
#include "platform/uefi/graphics_output.h"
#include "platform/uefi/hii_database.h"

// Stands for the driver's own package list wherever a string is read or written.
inline const EFI_HII_HANDLE OWN_HII_PACKAGE = reinterpret_cast<EFI_HII_HANDLE>(~uintptr_t{0});
constexpr uint16_t INVALID_STRING_ID = 0xFFFF;

// The language of GetHiiString: PlatformLang as it was at first use, until the user picks another.
const std::string& CurrentLanguage();
void SetCurrentLanguage(std::string_view code);

// In `language`, else the current language, else "en-US". Nothing when the string does not exist.
std::optional<std::u16string> FindHiiString(EFI_HII_HANDLE handle, uint16_t id, std::string_view language = {});
// Empty when the string does not exist.
std::u16string GetHiiString(EFI_HII_HANDLE handle, uint16_t id, std::string_view language = {});
inline std::u16string GetHiiString(uint16_t id) { return GetHiiString(OWN_HII_PACKAGE, id); }

// Sets the string in the package's language that best matches `language`; id 0 makes a new one. Returns the id, or
// INVALID_STRING_ID.
uint16_t SetHiiString(EFI_HII_HANDLE handle, uint16_t id, std::string_view language, std::u16string_view text);
// A new string that holds the text in every language of the package. Returns its id, or INVALID_STRING_ID.
uint16_t AddStringAllLanguages(EFI_HII_HANDLE handle, std::u16string_view text);
// Blanks the string, so that what the user typed does not stay in the database.
void ResetStringInAllLanguages(EFI_HII_HANDLE handle, uint16_t id);

// GetStringGlyphWidth counts this much per narrow column.
constexpr size_t GLYPH_WIDTH_PER_COLUMN = 19;
size_t GetStringGlyphWidth(std::u16string_view text);
void FreeGlyphWidthCache();

struct RenderedString {
  size_t width = 0;
  size_t height = 0;
  PoolBuffer pixels;  // EFI_GRAPHICS_OUTPUT_BLT_PIXEL rows
};
EFI_STATUS RenderStringToImage(std::u16string_view text, EFI_GRAPHICS_OUTPUT_BLT_PIXEL foreground,
                               EFI_GRAPHICS_OUTPUT_BLT_PIXEL background, RenderedString& image);
