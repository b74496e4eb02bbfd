#include "engine/hii/language.h"

#include <algorithm>

#include "engine/hii/hii_strings.h"
#include "engine/support/hii_strings.h"
#include "engine/support/nvram.h"
#include "engine/support/strings.h"

namespace {

LanguageSession languages;

// The first string of every HII package is its language's own name.
constexpr uint16_t LANGUAGE_NAME_ID = 1;

std::vector<SharedLanguage> sharedLanguages;

std::vector<std::string> ReadCodes(const char16_t* variableName) {
  const std::string list = AsciiFromBytes(GetVariableAlloc(variableName, EFI_GLOBAL_VARIABLE));
  const std::vector<std::string_view> codes = SplitList(list, ';');
  return {codes.begin(), codes.end()};
}

}  // namespace

LanguageSession& Languages() { return languages; }

void InitPlatformLanguage() {
  std::vector<std::string> codes = ReadCodes(u"PlatformLangCodes");
  if (codes.empty()) codes = ReadCodes(u"PlatformLang");
  if (codes.empty()) codes.emplace_back(DEFAULT_LANGUAGE);
  // HII strings cannot be removed, so an unchanged table keeps the ones it has.
  if (std::ranges::equal(codes, languages.table, {}, {}, &Language::code)) return;

  languages.table.clear();
  for (const std::string& code : codes) {
    languages.table.push_back({code, AsciiToUnicodeDup(code), GetHiiString(OWN_HII_PACKAGE, LANGUAGE_NAME_ID, code)});
  }
  sharedLanguages.clear();
  for (Language& language : languages.table) {
    language.nameId = AddStringAllLanguages(SetupHiiHandle, language.name);
    sharedLanguages.push_back(
        {language.code.c_str(), language.wideCode.c_str(), language.name.c_str(), language.nameId});
  }
  languages.shared = sharedLanguages.data();
}

std::optional<uint16_t> FindLanguage(std::string_view code) {
  const auto found = std::ranges::find(languages.table, code, &Language::code);
  if (found == languages.table.end()) return std::nullopt;
  return static_cast<uint16_t>(found - languages.table.begin());
}
