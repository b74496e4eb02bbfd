#include "pages/actions/exit_action_table.h"

#include <algorithm>
#include <span>
#include <vector>

#include "engine/exit_actions/exit_action_codes.h"
#include "engine/exit_actions/exit_actions.h"
#include "engine/forms/defaults.h"
#include "engine/hii/hii_strings.h"
#include "engine/interfaces/hooks.h"
#include "engine/support/print.h"
#include "engine/variables/user_defaults.h"
#include "engine/variables/variable_cache.h"
#include "engine/variables/variable_store.h"
#include "gui/core/application.h"
#include "pages/actions/change_pages.h"
#include "pages/advanced/advanced_mode.h"
#include "pages/change_log/changed_settings.h"
#include "pages/dialogs/message_box.h"
#include "pages/flash_utility.h"
#include "pages/menu/page_display.h"
#include "pages/secure_erase/secure_erase.h"
#include "pages/start/start_page.h"
#include "pages/zy/zy_mode.h"
#include "post/boot/order_editing.h"
#include "strings/dialogs.h"
#include "strings/exit_actions.h"

EFI_STATUS EnterZyFlash() { return InstalledFlashUtility->Enter(CurrentActiveView()); }

namespace {

struct ExitAction {
  uint16_t code;
  void (*handler)();
};

void OnZyFlashAction() { EnterZyFlash(); }

constexpr ExitAction EXIT_ACTION_TABLE[] = {
    {EXIT_SAVE_AND_EXIT, OnSaveExitAction},
    {EXIT_DISCARD_AND_EXIT, OnDiscardExitAction},
    {EXIT_SAVE_AND_RESET, ShowSaveChangeList},
    {EXIT_DISCARD_AND_RESET, OnResetNoSaveAction},
    {EXIT_SAVE_VALUES, OnSaveValuesAction},
    {EXIT_DISCARD_VALUES, OnLoadPreviousAction},
    {EXIT_LOAD_DEFAULTS, OnLoadDefaultsAction},
    {EXIT_SAVE_USER_DEFAULTS, OnSaveUserDefaultsAction},
    {EXIT_RESTORE_USER_DEFAULTS, OnRestoreUserDefaultsAction},
    {EXIT_ZY_FLASH, OnZyFlashAction},
    {EXIT_SECURE_ERASE, OnSecureEraseAction},
};

void Confirm(Confirmation confirmation, void (*action)()) {
  const MessageRecord record = GetConfirmationRecord(confirmation);
  ConfirmAction(record.titleId, record.messageId, action);
}

void ReportFailure(EFI_STATUS status, uint16_t textId) {
  if (IsError(status)) ReportActionError(GetHiiString(textId));
}

// Names what was not stored; the settings of a driver that refused show what it holds again.
void ReportUnstoredSettings(std::span<const uint32_t> refused) {
  const std::vector<std::u16string> prompts = UnstoredSettingPrompts(refused);
  if (TakeBackRefusedDriverValues(refused)) RefreshPagesAfterAction();
  if (prompts.empty()) return ReportFailure(EFI_DEVICE_ERROR, STR_SAVE_FAILED);
  std::u16string names;
  for (const std::u16string& prompt : prompts) names += (names.empty() ? u"" : u", ") + prompt;
  ReportActionError(Format(GetHiiString(STR_SETTINGS_NOT_SAVED), names));
}

// After the cached values were replaced, which also takes back what was chosen on the ZY Mode page.
void ShowReplacedValues() {
  RefreshPagesAfterAction();
  ReloadZyChoices();
}

void SaveAndExit() {
  if (!SaveAllSettings()) return;
  SaveStartPageLayout();
  GetApplication().Quit();
}

void SaveAndExitWithReset() {
  if (!SaveAllSettings()) return;
  SaveStartPageLayout();
  Settings().RequireReset();
  GetApplication().Quit();
}

void DiscardEdits() {
  // A cache that could not be read again is not stored either, so its edits are gone all the same.
  DiscardChanges();
  Settings().DropUnsavedReset();
  Settings().ForgetSaved();
}

void DiscardAndExit() {
  DiscardEdits();
  GetApplication().Quit();
}

void DiscardAndLeaveAdvancedMode() {
  DiscardEdits();
  ReloadZyChoices();
  LeaveAdvancedMode();
  ShowStartPage();
}

void ResetWithoutSaving() {
  Settings().RequireReset();
  Settings().ForgetSaved();
  GetApplication().Quit();
}

void SaveValues() {
  if (SaveAllSettings()) RememberEntryLanguage();
}

void LoadPreviousValues() {
  const EFI_STATUS status = DiscardChanges();
  ShowReplacedValues();
  ReportFailure(status, STR_RELOAD_FAILED);
}

void LoadOptimizedDefaults() {
  const EFI_STATUS status = LoadDefaultsHook(&Settings().standardDefaults, nullptr);
  ShowReplacedValues();
  ReportFailure(status, STR_RELOAD_FAILED);
}

void SaveUserDefaults() {
  const EFI_STATUS status = TakeVariableSnapshot();
  if (!IsError(status)) RememberEntryLanguage();
  ReportFailure(status, STR_USER_DEFAULTS_NOT_SAVED);
}

void RestoreUserDefaults() {
  const EFI_STATUS status = RestoreVariableSnapshot();
  ShowReplacedValues();
  ReportFailure(status, STR_NO_USER_DEFAULTS);
}

}  // namespace

void RunExitAction(uint16_t code) {
  const ExitAction* action = std::ranges::find(EXIT_ACTION_TABLE, code, &ExitAction::code);
  if (action != std::end(EXIT_ACTION_TABLE)) action->handler();
}

void OnSaveExitAction() { Confirm(Confirmation::SaveAndExit, SaveAndExit); }
void OnDiscardExitAction() { Confirm(Confirmation::ExitWithoutSaving, DiscardAndExit); }
void OnResetNoSaveAction() { Confirm(Confirmation::ResetWithoutSaving, ResetWithoutSaving); }
void OnSaveValuesAction() { Confirm(Confirmation::SaveValues, SaveValues); }
void OnLoadPreviousAction() { Confirm(Confirmation::PreviousValues, LoadPreviousValues); }
void OnLoadDefaultsAction() { Confirm(Confirmation::OptimizedDefaults, LoadOptimizedDefaults); }
void OnSaveUserDefaultsAction() { Confirm(Confirmation::SaveUserDefaults, SaveUserDefaults); }
void ConfirmSaveAndReset() { Confirm(Confirmation::SaveAndReset, SaveAndExitWithReset); }
void ConfirmLeaveAdvancedMode() { Confirm(Confirmation::ExitWithoutSaving, DiscardAndLeaveAdvancedMode); }

void OnRestoreUserDefaultsAction() {
  ConfirmAction(STR_RESTORE_USER_DEFAULTS, STR_RESTORE_USER_DEFAULTS_QUESTION, RestoreUserDefaults);
}

bool SaveAllSettings() {
  ApplyZyChoices();
  std::vector<uint32_t> refused;
  const EFI_STATUS status = SaveBootAndDriverOrder(&refused);
  // After a failed write the other variables are stored, and may need their reset even if the user now discards.
  if (status != EFI_ABORTED) Settings().NoteSaved();
  if (IsError(status)) ReportUnstoredSettings(refused);
  return !IsError(status);
}

void ReportActionError(std::u16string_view text) {
  if (MessageBoxIdText(STR_ERROR, text) == ANSWER_OK && IsAdvancedPageShown()) RefreshCurrentPage();
}

void RefreshPagesAfterAction() {
  RefreshMainPageTrees();
  ShowActivePage();
  if (IsAdvancedPageShown()) RefreshCurrentPage();
}
