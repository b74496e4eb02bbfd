#include "engine/hii/hii_strings.h"

#include <algorithm>
#include <span>
#include <vector>

#include "engine/hii/hii_protocols.h"
#include "engine/hii/language.h"
#include "engine/support/hii_languages.h"
#include "engine/support/hii_strings.h"
#include "engine/support/strings.h"

namespace {

std::string currentLanguage;

EFI_HII_HANDLE Resolve(EFI_HII_HANDLE handle) { return handle == OWN_HII_PACKAGE ? SetupHiiHandle : handle; }

std::optional<std::u16string> ReadString(EFI_HII_HANDLE handle, uint16_t id, std::string_view language) {
  // Most strings fit, which saves the size probe: each read searches the package from its start.
  char16_t buffer[128] = {};
  UINTN size = sizeof(buffer);
  const EFI_STATUS status = LibHiiGetStringInLanguage(handle, id, language, &size, buffer);
  if (!IsError(status)) {
    std::u16string text = Ucs2FromBytes(BytesOf(buffer));
    // It may have been a password on its way to a driver.
    WipeMemory(buffer, BytesIn(text).size());
    return text;
  }
  if (status != EFI_BUFFER_TOO_SMALL) return std::nullopt;

  PoolBuffer large = PoolBuffer::Zeroed(size);
  if (!large) return std::nullopt;
  auto* text = reinterpret_cast<char16_t*>(large.data());
  if (IsError(LibHiiGetStringInLanguage(handle, id, language, &size, text))) return std::nullopt;
  return Ucs2FromBytes(large);
}

}  // namespace

const std::string& CurrentLanguage() {
  if (currentLanguage.empty()) currentLanguage = GetPlatformLangCached();
  return currentLanguage;
}

void SetCurrentLanguage(std::string_view code) { currentLanguage = code; }

std::optional<std::u16string> FindHiiString(EFI_HII_HANDLE handle, uint16_t id, std::string_view language) {
  if (language.empty()) language = CurrentLanguage();
  std::optional<std::u16string> text = ReadString(Resolve(handle), id, language);
  if (!text && language != DEFAULT_LANGUAGE) text = ReadString(Resolve(handle), id, DEFAULT_LANGUAGE);
  return text;
}

std::u16string GetHiiString(EFI_HII_HANDLE handle, uint16_t id, std::string_view language) {
  return FindHiiString(handle, id, language).value_or(std::u16string());
}

uint16_t SetHiiString(EFI_HII_HANDLE handle, uint16_t id, std::string_view language, std::u16string_view text) {
  if (!Hii().string && IsError(LocateHiiProtocols())) return INVALID_STRING_ID;
  handle = Resolve(handle);
  const PackageLanguagesOf languages(handle);
  const std::string* best = languages ? languages->Best({language}) : nullptr;
  if (!best) return INVALID_STRING_ID;

  std::u16string terminated(text);
  const EFI_STATUS status =
      id == 0 ? Hii().string->NewString(Hii().string, handle, &id, best->c_str(), nullptr, terminated.c_str(), nullptr)
              : Hii().string->SetString(Hii().string, handle, id, best->c_str(), terminated.c_str(), nullptr);
  ZeroAndFreeString(terminated);
  return IsError(status) ? INVALID_STRING_ID : id;
}

uint16_t AddStringAllLanguages(EFI_HII_HANDLE handle, std::u16string_view text) {
  if (!Hii().string && IsError(LocateHiiProtocols())) return INVALID_STRING_ID;
  // Another driver's package need not have any language of the table.
  const std::optional<std::string> supported = GetSupportedLanguages(Resolve(handle));
  const std::vector<std::string_view> languages =
      supported ? SplitList(*supported, ';') : std::vector<std::string_view>();
  if (languages.empty()) return INVALID_STRING_ID;
  uint16_t id = SetHiiString(handle, 0, languages.front(), text);
  if (id == INVALID_STRING_ID) return id;

  for (const std::string_view language : std::span(languages).subspan(1)) {
    if (SetHiiString(handle, id, language, text) != INVALID_STRING_ID) continue;
    // A database that numbers each language apart refuses the id.
    const uint16_t newId = SetHiiString(handle, 0, language, text);
    if (newId == INVALID_STRING_ID) continue;
    id = newId;
    for (const std::string_view other : languages) SetHiiString(handle, id, other, text);
  }
  return id;
}

void ResetStringInAllLanguages(EFI_HII_HANDLE handle, uint16_t id) {
  const std::optional<std::string> supported = GetSupportedLanguages(Resolve(handle));
  if (!supported || id == 0 || id == INVALID_STRING_ID) return;
  for (const std::string_view language : SplitList(*supported, ';')) SetHiiString(handle, id, language, u"");
}
