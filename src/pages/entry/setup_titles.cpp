// The title and version lines that the setup data names.
#include "strings/setup_titles.h"
#include "engine/hii/hii_strings.h"
#include "engine/hii/language.h"
#include "engine/support/print.h"
#include "pages/entry/graphical_setup.h"

namespace {

// The strings print these in hexadecimal.
constexpr uint32_t VERSION_MAJOR = 0x2, VERSION_MINOR = 0x17, VERSION_BUILD = 0x1246, YEAR = 0x2019;

template <typename... Args>
bool FillIn(uint16_t id, const Language& language, Args... arguments) {
  const auto text = FindHiiString(OWN_HII_PACKAGE, id, language.code);
  if (text) SetHiiString(OWN_HII_PACKAGE, id, language.code, Format(*text, arguments...));
  return text.has_value();
}

}  // namespace

void UpdateSetupTitleStrings() {
  for (const Language& language : Languages().table) {
    if (!FillIn(STR_SETUP_VERSION, language, VERSION_MAJOR, VERSION_MINOR, VERSION_BUILD, YEAR)) return;
    if (!FillIn(STR_SETUP_TITLE, language, YEAR)) return;
  }
}
