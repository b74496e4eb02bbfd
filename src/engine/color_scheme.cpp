#include "engine/interfaces/hooks.h"
#include "platform/uefi/simple_text_output.h"

namespace {

constexpr uint8_t Background(TextColor color) { return TextAttribute(EFI_BLACK, color); }

struct SchemeColor {
  uint8_t* ColorSchemeRequest::*role;
  uint8_t attribute;
};

constexpr SchemeColor COLOR_SCHEME[] = {
    {&ColorSchemeRequest::plainBackground, Background(EFI_LIGHTGRAY)},
    {&ColorSchemeRequest::plainForeground, EFI_DARKGRAY},
    {&ColorSchemeRequest::selectedTitleBackground, Background(EFI_LIGHTGRAY)},
    {&ColorSchemeRequest::selectedTitleForeground, EFI_BLUE},
    {&ColorSchemeRequest::focusBackground, Background(EFI_LIGHTGRAY)},
    {&ColorSchemeRequest::focusForeground, EFI_WHITE},
    {&ColorSchemeRequest::promptBackground, Background(EFI_LIGHTGRAY)},
    {&ColorSchemeRequest::promptForeground, EFI_BLUE},
    {&ColorSchemeRequest::valueBackground, Background(EFI_LIGHTGRAY)},
    {&ColorSchemeRequest::focusedValueForeground, EFI_WHITE},
    {&ColorSchemeRequest::valueForeground, EFI_BLUE},
    {&ColorSchemeRequest::editBackground, Background(EFI_BLUE)},
    {&ColorSchemeRequest::editForeground, EFI_WHITE},
    {&ColorSchemeRequest::popupForeground, EFI_WHITE},
    {&ColorSchemeRequest::popupBackground, Background(EFI_BLUE)},
};

}  // namespace

EFI_STATUS GetColorScheme(const ColorSchemeRequest& request) {
  for (const auto& [role, attribute] : COLOR_SCHEME) {
    if (request.*role) *(request.*role) = attribute;
  }
  return EFI_SUCCESS;
}
