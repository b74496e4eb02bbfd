// The languages that the platform offers.
#pragma once

#include <string>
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
