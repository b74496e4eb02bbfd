#include "sandbox/firmware/collation.h"

#include <fnmatch.h>

#include "platform/uefi/unicode_collation.h"
#include "sandbox/firmware/protocols.h"
#include "sandbox/host/service.h"
#include "sandbox/host/text.h"

namespace sandbox {
namespace {

EFI_UNICODE_COLLATION_PROTOCOL protocol = {.SupportedLanguages = "en"};

INTN Compare(const char16_t* first, const char16_t* second) { return ToUpper(first).compare(ToUpper(second)); }

bool Matches(const char16_t* text, const char16_t* pattern) {
  return fnmatch(ToUtf8(ToUpper(pattern)).c_str(), ToUtf8(ToUpper(text)).c_str(), FNM_NOESCAPE) == 0;
}

template <char16_t (*CONVERT)(char16_t)>
void ConvertCase(char16_t* text) {
  for (; *text; ++text) *text = CONVERT(*text);
}

}  // namespace

void InstallCollation() {
  BindWithoutSelf<Compare>(protocol.StriColl);
  BindWithoutSelf<Matches>(protocol.MetaiMatch);
  BindWithoutSelf<ConvertCase<ToLower>>(protocol.StrLwr);
  BindWithoutSelf<ConvertCase<ToUpper>>(protocol.StrUpr);
  Install(nullptr, protocol.GUID, &protocol);
}

}  // namespace sandbox
