#include "engine/support/hii_strings.h"

#include <algorithm>

#include "engine/support/hii_languages.h"
#include "engine/support/nvram.h"
#include "engine/support/strings.h"
#include "platform/firmware.h"
#include "platform/uefi/hii_config.h"
#include "platform/uefi/hii_string.h"

namespace {

constexpr char LANGUAGE_SEPARATOR = ';';
// Most lists fit, which saves the size probe.
constexpr size_t LANGUAGES_PROBE_SIZE = 128;
// Config routing wants a header on every request, but does not look at it when it converts a block.
constexpr char16_t ANY_CONFIG_HEADER[] = u"GUID=00000000000000000000000000000000&NAME=0000&PATH=00&";

EFI_HII_STRING_PROTOCOL* HiiString() {
  static EFI_HII_STRING_PROTOCOL* protocol;
  if (!protocol) protocol = LocateProtocol<EFI_HII_STRING_PROTOCOL>();
  return protocol;
}

std::optional<std::string_view> BestEntryFor(std::string_view supported, std::string_view candidate) {
  std::optional<std::string_view> related;
  for (const std::string_view entry : SplitList(supported, LANGUAGE_SEPARATOR)) {
    if (entry.starts_with(candidate)) return entry;
    const size_t agreed = std::ranges::mismatch(candidate, entry).in1 - candidate.begin();
    if (agreed > 0 && candidate.find('-') <= agreed) related = entry;
  }
  return related;
}

std::u16string WithoutValues(std::u16string configuration) {
  for (size_t start; (start = configuration.find(u"&VALUE=")) != configuration.npos;) {
    const size_t end = configuration.find(u'&', start + 1);
    configuration.erase(start, end == configuration.npos ? end : end - start);
  }
  return configuration;
}

}  // namespace

const std::string& GetPlatformLangCached(LanguageCache cache) {
  static std::string language;
  if (language.empty() || cache == LanguageCache::Reload) {
    language = AsciiFromBytes(GetVariableAlloc(u"PlatformLang", EFI_GLOBAL_VARIABLE));
    if (language.empty()) language = DEFAULT_LANGUAGE;
  }
  return language;
}

std::optional<std::string> LibGetBestLanguage(std::string_view supported,
                                              std::initializer_list<std::string_view> candidates) {
  for (const std::string_view candidate : candidates) {
    if (candidate.empty()) continue;
    if (const auto entry = BestEntryFor(supported, candidate)) return std::string(*entry);
  }
  return std::nullopt;
}

std::optional<std::string> GetSupportedLanguages(EFI_HII_HANDLE handle) {
  const PackageLanguagesOf languages(handle);
  return languages ? std::optional(languages->List()) : std::nullopt;
}

std::optional<std::string> ReadSupportedLanguages(EFI_HII_HANDLE handle) {
  auto* strings = HiiString();
  if (!strings) return std::nullopt;
  char probe[LANGUAGES_PROBE_SIZE] = {};
  UINTN size = sizeof(probe);
  const EFI_STATUS status = strings->GetLanguages(strings, handle, probe, &size);
  if (!IsError(status)) return AsciiFromBytes(BytesOf(probe));
  if (status != EFI_BUFFER_TOO_SMALL) return std::nullopt;
  PoolBuffer list = PoolBuffer::Zeroed(size);
  if (!list || IsError(strings->GetLanguages(strings, handle, reinterpret_cast<char*>(list.data()), &size)))
    return std::nullopt;
  return AsciiFromBytes(list);
}

EFI_STATUS LibHiiGetString(EFI_HII_HANDLE handle, EFI_STRING_ID id, char16_t* buffer, UINTN* size) {
  return LibHiiGetStringInLanguage(handle, id, GetPlatformLangCached(LanguageCache::Reload), size, buffer);
}

EFI_STATUS LibHiiGetStringInLanguage(EFI_HII_HANDLE handle, EFI_STRING_ID id, std::string_view language, UINTN* size,
                                     char16_t* buffer) {
  const PackageLanguagesOf languages(handle);
  if (!languages) return EFI_NOT_FOUND;
  const auto read = [&](const std::string& code) {
    return HiiString()->GetString(HiiString(), code.c_str(), handle, id, buffer, size, nullptr);
  };
  const std::string* best = languages->Best({language, GetPlatformLangCached(), DEFAULT_LANGUAGE, languages->List()});
  EFI_STATUS status = best ? read(*best) : EFI_INVALID_LANGUAGE;
  for (const std::string& other : languages->Codes()) {
    if (status == EFI_INVALID_LANGUAGE) status = read(other);
  }
  return status;
}

EFI_STATUS LibHiiSetStringAllLanguages(EFI_HII_HANDLE handle, EFI_STRING_ID id, const char16_t* text) {
  const PackageLanguagesOf languages(handle);
  if (!languages) return EFI_NOT_FOUND;
  for (const std::string& language : languages->Codes()) {
    const EFI_STATUS status = HiiString()->SetString(HiiString(), handle, id, language.c_str(), text, nullptr);
    if (IsError(status)) return status;
  }
  return EFI_SUCCESS;
}

EFI_STATUS SetBrowserData(ByteSpan block, const EFI_GUID* varstoreGuid, const char16_t* varstoreName) {
  auto* browser = LocateProtocol<EFI_FORM_BROWSER2_PROTOCOL>();
  auto* routing = LocateProtocol<EFI_HII_CONFIG_ROUTING_PROTOCOL>();
  if (!browser || !routing) return EFI_NOT_FOUND;

  UINTN size = 0;
  EFI_STATUS status = browser->BrowserCallback(browser, &size, nullptr, true, varstoreGuid, varstoreName);
  if (status != EFI_BUFFER_TOO_SMALL) return status;
  PoolBuffer current = PoolBuffer::Zeroed(size);
  if (!current) return EFI_OUT_OF_RESOURCES;
  status = browser->BrowserCallback(browser, &size, reinterpret_cast<char16_t*>(current.data()), true, varstoreGuid,
                                    varstoreName);
  if (IsError(status)) return status;

  const std::u16string request = WithoutValues(ANY_CONFIG_HEADER + Ucs2FromBytes(current));
  char16_t* response = nullptr;
  const char16_t* progress = nullptr;
  status = routing->BlockToConfig(routing, request.c_str(), block.data(), block.size(), &response, &progress);
  if (IsError(status)) return status;
  const PoolPtr<char16_t> owner(response);
  size = BytesIn(std::u16string_view(response)).size() + sizeof(char16_t);
  return browser->BrowserCallback(browser, &size, response, false, varstoreGuid, varstoreName);
}
