#include "board/languages.h"

#include <algorithm>

#include "engine/support/hii_strings.h"
#include "engine/support/nvram.h"
#include "engine/support/strings.h"

namespace board {
namespace {

constexpr char LANGUAGES[] = "en-US;fr-FR;de-DE;es-ES;ru-RU;ja-JP;ko-KR;zh-CN;zh-TW";
constexpr char16_t COPY_NAME[] = u"BoardLanguage";
constexpr EFI_GUID COPY_GUID = Guid("6E2F90A4-3C7B-4D15-B8E9-51A0D47C26F3");

bool IsOffered(ByteSpan code) { return std::ranges::count(SplitList(LANGUAGES, ';'), AsciiFromBytes(code)) != 0; }

}  // namespace

void InstallLanguages() {
  WriteNvram(u"PlatformLangCodes", EFI_GLOBAL_VARIABLE, VARIABLE_BS_RT, BytesOf(LANGUAGES));

  if (const PoolBuffer copy = GetVariableAlloc(COPY_NAME, COPY_GUID); IsOffered(copy)) {
    WriteNvram(u"PlatformLang", EFI_GLOBAL_VARIABLE, VARIABLE_NV_BS_RT, copy);
  } else if (!IsOffered(GetVariableAlloc(u"PlatformLang", EFI_GLOBAL_VARIABLE))) {
    WriteNvram(u"PlatformLang", EFI_GLOBAL_VARIABLE, VARIABLE_NV_BS_RT, BytesOf(DEFAULT_LANGUAGE));
  }
}

void KeepLanguage(ByteSpan code) {
  if (AsciiFromBytes(code) != DEFAULT_LANGUAGE) {
    WriteNvram(COPY_NAME, COPY_GUID, VARIABLE_NV_BS, code);
  } else if (GetVariableAlloc(COPY_NAME, COPY_GUID)) {
    DeleteNvram(COPY_NAME, COPY_GUID);
  }
}

}  // namespace board
