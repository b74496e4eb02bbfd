// HII strings in the best language that a package has, and writing into the form browser's data.
#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "platform/bytes.h"
#include "platform/uefi/hii_database.h"

constexpr char DEFAULT_LANGUAGE[] = "en-US";

enum class LanguageCache { Use, Reload };
// The "PlatformLang" variable, or the default language when it cannot be read.
const std::string& GetPlatformLangCached(LanguageCache cache = LanguageCache::Use);

// The entry of a ';'-separated list that best serves the first candidate that any entry serves: one that begins with
// the candidate, else the last one of the same primary language.
std::optional<std::string> LibGetBestLanguage(std::string_view supported,
                                              std::initializer_list<std::string_view> candidates);

// The package list's ';'-separated languages, as kept (engine/support/hii_languages.h).
std::optional<std::string> GetSupportedLanguages(EFI_HII_HANDLE handle);
// The same, asked of the database.
std::optional<std::string> ReadSupportedLanguages(EFI_HII_HANDLE handle);

// `size` is in bytes, and receives the size needed.
EFI_STATUS LibHiiGetString(EFI_HII_HANDLE handle, EFI_STRING_ID id, char16_t* buffer, UINTN* size);
EFI_STATUS LibHiiGetStringInLanguage(EFI_HII_HANDLE handle, EFI_STRING_ID id, std::string_view language, UINTN* size,
                                     char16_t* buffer);
EFI_STATUS LibHiiSetStringAllLanguages(EFI_HII_HANDLE handle, EFI_STRING_ID id, const char16_t* text);

// Replaces what the form browser holds of a varstore. Works only during a form callback.
EFI_STATUS SetBrowserData(ByteSpan block, const EFI_GUID* varstoreGuid, const char16_t* varstoreName);
