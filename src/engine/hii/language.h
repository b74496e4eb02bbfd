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

struct LanguageSession {
  std::vector<Language> table;  // an entry's position is the value of the language question
  // The external post UI holds the address of this pointer, and reads the table through it.
  const SharedLanguage* shared = nullptr;
};
// Owned by the language module for as long as the driver stays, as the external post UI keeps an address in it.
[[gnu::const]] LanguageSession& Languages();
