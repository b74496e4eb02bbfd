// The languages that the platform offers.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct Language {
  std::string code;
  std::u16string wideCode;
  std::u16string name;  // in the language itself
  uint16_t nameId = 0;  // that name in the driver's package, the same in every language
};

// An entry's position is the value of the language question.
extern std::vector<Language> LanguageTable;

void InitPlatformLanguage();
std::optional<uint16_t> FindLanguage(std::string_view code);

// The table as an external post UI reads it.
struct SharedLanguage {
  const char* code;
  const char16_t* wideCode;
  const char16_t* name;
  uint16_t nameId;
};
static_assert(sizeof(SharedLanguage) == 32);
extern const SharedLanguage* SharedLanguageTable;
