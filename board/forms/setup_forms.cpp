#include "board/forms/setup_forms.h"

#include <algorithm>

#include "board/forms/form_package.h"
#include "board/forms/monitor_readings.h"
#include "board/user_profiles.h"
#include "engine/support/hii_strings.h"
#include "engine/support/nvram.h"
#include "engine/support/print.h"
#include "forms/setup.h"
#include "forms/setup_data.h"
#include "platform/build_settings.h"

namespace board {
namespace {

using namespace setup_forms;

constexpr EFI_GUID DEFAULT_STORE_GUID = Guid("4599D26F-1A11-49B8-B91F-858745CFF824");

FormPackage forms;

// The two factors of the target speed, as last seen.
uint16_t baseClock;
uint8_t coreRatio;

EFI_STATUS OnClockQuestion(const FormPackage::Call& call) {
  if (call.action == EFI_BROWSER_ACTION_CHANGING) return EFI_SUCCESS;
  if (call.action != EFI_BROWSER_ACTION_CHANGED && call.action != EFI_BROWSER_ACTION_RETRIEVE) return EFI_UNSUPPORTED;
  if (call.question == BCLK) baseClock = *reinterpret_cast<const uint16_t*>(call.value);
  if (call.question == CORE_RATIO) coreRatio = *reinterpret_cast<const uint8_t*>(call.value);
  SetFormText(TARGET_CPU_SPEED_TEXT, Format(u"%d MHz", baseClock * coreRatio));
  return EFI_SUCCESS;
}

struct QuestionHandler {
  EFI_QUESTION_ID question;
  FormPackage::Handler handler;
};

// Every question marked `callback`, but for the Monitor page's readings.
constexpr QuestionHandler QUESTION_HANDLERS[] = {
    {BCLK, OnClockQuestion},
    {CORE_RATIO, OnClockQuestion},
    {USER_PROFILE, OnUserProfileQuestion},
};

EFI_STATUS OnQuestion(const FormPackage::Call& call) {
  const auto row = std::ranges::find(QUESTION_HANDLERS, call.question, &QuestionHandler::question);
  return row == std::end(QUESTION_HANDLERS) ? OnMonitorQuestion(call) : row->handler(call);
}

void CreateMissingVariables() {
  for (const DefaultVariable& variable : DEFAULT_VARIABLES) {
    if (ReadNvram(variable.name, variable.guid, {}) != EFI_NOT_FOUND) continue;
    WriteNvram(variable.name, variable.guid, variable.attributes, variable.value);
  }
}

}  // namespace

void InstallSetupForms() {
  CreateMissingVariables();
  WriteNvram(u"StdDefaults", DEFAULT_STORE_GUID, VARIABLE_BS, STANDARD_DEFAULTS);
  if (const EFI_STATUS status = forms.Publish(PACKAGE_LIST, OnQuestion); IsError(status)) {
    return DebugPrint("board: cannot publish the forms: %r\n", status);
  }
  SetFormText(BIOS_VERSION_TEXT, Format(u"%s%s x64", FIRMWARE_VERSION_MAJOR, FIRMWARE_VERSION_MINOR));
  SetFormText(BUILD_DATE_TEXT, FIRMWARE_DATE);
  SetFormText(MOTHERBOARD_TEXT, BOARD_MODEL);
}

void SetFormText(EFI_STRING_ID id, std::u16string_view text) {
  LibHiiSetStringAllLanguages(forms.HiiHandle(), id, std::u16string(text).c_str());
}

}  // namespace board
