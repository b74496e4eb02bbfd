#include "board/languages.h"

#include <algorithm>

#include "engine/support/hii_strings.h"
#include "engine/support/nvram.h"
#include "engine/support/strings.h"

namespace board {
namespace {

constexpr char LANGUAGES[] = "en-US;fr-FR;de-DE;es-ES;ru-RU;ja-JP;ko-KR;zh-CN;zh-TW";

}  // namespace

void InstallLanguages() {
  WriteNvram(u"PlatformLangCodes", EFI_GLOBAL_VARIABLE, VARIABLE_BS_RT, BytesOf(LANGUAGES));

  const std::string chosen = AsciiFromBytes(GetVariableAlloc(u"PlatformLang", EFI_GLOBAL_VARIABLE));
  if (std::ranges::count(SplitList(LANGUAGES, ';'), chosen) == 0) {
    WriteNvram(u"PlatformLang", EFI_GLOBAL_VARIABLE, VARIABLE_NV_BS_RT, BytesOf(DEFAULT_LANGUAGE));
  }
}

}  // namespace board
