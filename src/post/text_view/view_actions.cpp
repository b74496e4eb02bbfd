#include "post/text_view/view_actions.h"

#include <vector>

#include "engine/exit_actions/exit_actions.h"
#include "engine/forms/conditions.h"
#include "engine/hii/callback_context.h"
#include "engine/hii/hii_strings.h"
#include "engine/interfaces/hooks.h"
#include "engine/interfaces/links.h"
#include "engine/interfaces/setup_view.h"
#include "engine/setup_data/condition_ifr.h"
#include "engine/setup_data/setup_data.h"
#include "engine/variables/user_defaults.h"
#include "engine/variables/variable_store.h"
#include "platform/uefi/post_services.h"
#include "post/boot/boot_devices.h"
#include "post/boot/launch.h"
#include "post/boot/list_entries.h"
#include "post/boot/order_editing.h"
#include "post/layer_functions.h"
#include "post/post_session.h"
#include "post/text_view/question_control.h"
#include "strings/advanced.h"
#include "strings/dialogs.h"
#include "strings/exit_actions.h"

namespace {

bool Confirmed(const MessageRecord& record) { return ShowTextMessageBox(record, MESSAGE_BOX_YES_NO) == 0; }
bool Confirmed(Confirmation confirmation) { return Confirmed(GetConfirmationRecord(confirmation)); }

MessageRecord OwnMessage(uint16_t titleId, uint16_t messageId) {
  return {.titleId = titleId, .hiiHandle = OWN_HII_PACKAGE, .messageId = messageId};
}

void ReportFailure(EFI_STATUS status, uint16_t messageId) {
  if (IsError(status)) ShowTextViewError(messageId);
}

bool SaveAfter(Confirmation confirmation) {
  const MessageRecord record = GetConfirmationRecord(confirmation);
  return SaveChanges(&record);
}

// Whether setup is to be left.
bool CarryOut(uint16_t code) {
  switch (code) {
    case EXIT_SAVE_AND_EXIT: return SaveAfter(Confirmation::SaveAndExit);
    case EXIT_SAVE_AND_RESET: return SaveChangesAndReset();
    case EXIT_DISCARD_AND_EXIT: return ConfirmDiscardAndExit();
    case EXIT_DISCARD_AND_RESET:
      if (!Confirmed(Confirmation::ResetWithoutSaving)) break;
      Settings().RequireReset();
      return true;
    case EXIT_SAVE_VALUES: SaveAfter(Confirmation::SaveValues); break;
    case EXIT_DISCARD_VALUES: ReportFailure(DiscardChanges(Ask::Yes), STR_RELOAD_FAILED); break;
    case EXIT_LOAD_DEFAULTS: {
      const MessageRecord record = GetConfirmationRecord(Confirmation::OptimizedDefaults);
      ReportFailure(LoadDefaultsHook(&Settings().standardDefaults, &record), STR_RELOAD_FAILED);
      break;
    }
    case EXIT_SAVE_USER_DEFAULTS:
      if (Confirmed(Confirmation::SaveUserDefaults)) ReportFailure(TakeVariableSnapshot(), STR_USER_DEFAULTS_NOT_SAVED);
      break;
    case EXIT_RESTORE_USER_DEFAULTS:
      if (!Confirmed(OwnMessage(STR_RESTORE_USER_DEFAULTS, STR_RESTORE_USER_DEFAULTS_QUESTION))) break;
      ReportFailure(RestoreVariableSnapshot(), STR_NO_USER_DEFAULTS);
      break;
    default: break;
  }
  return false;
}

// Changes that need a reset must be in force before anything boots.
bool MayBoot() {
  if (!Settings().ResetRequired()) return !CurrentPost().stayInSetup;
  RunTextExitAction(EXIT_SAVE_AND_RESET);
  return false;
}

void LaunchProgram(const SpecialControl& control) {
  if (!(control.flags & (SPECIAL_FLAG_BOOT_VOLUME_FILE | SPECIAL_FLAG_BOOT_FILE_PATH)) || !MayBoot()) return;
  EFI_STATUS status = EFI_NOT_FOUND;
  if (control.flags & SPECIAL_FLAG_BOOT_VOLUME_FILE) status = BootFirmwareVolumeFile(control.guid);
  if (IsError(status) && (control.flags & SPECIAL_FLAG_BOOT_FILE_PATH)) status = BootFirstFilePath(control.names);
  ForgetConsoleContents();
  if (IsError(status)) ShowTextMessageBox(OwnMessage(STR_WARNING, STR_SHELL_NOTICE), MESSAGE_BOX_OK);
}

}  // namespace

bool SaveChanges(const MessageRecord* confirmation) {
  if (confirmation && !Confirmed(*confirmation)) return false;
  if (const PageRecord* page = GetPageByIndex(Browsing().currentPage); page && CheckInconsistentIf(*page)) return false;
  std::vector<uint32_t> refused;
  const EFI_STATUS status = SaveBootAndDriverOrder(&refused);
  // A no-submit check has shown its own message, and nothing was written.
  if (status == EFI_ABORTED) return false;
  Settings().NoteSaved();
  TakeBackRefusedDriverValues(refused);
  ReportFailure(status, STR_SAVE_FAILED);
  return !IsError(status);
}

bool SaveChangesAndReset() {
  if (!SaveAfter(Confirmation::SaveAndReset)) return false;
  Settings().RequireReset();
  return true;
}

bool ConfirmDiscardAndExit() {
  if (!Confirmed(Confirmation::ExitWithoutSaving)) return false;
  Settings().DropUnsavedReset();
  DiscardChanges();
  Settings().ForgetSaved();
  return true;
}

void RunTextExitAction(uint16_t code) {
  if (CarryOut(code) && Links.setupView) Links.setupView->StopRunning();
}

void ShowTextViewHelp() { ShowTextMessageBox(GetConfirmationRecord(Confirmation::GeneralHelp), MESSAGE_BOX_OK); }

bool HandleSpecialQuestion(QuestionRecord& question) {
  const auto special = FindConditionControlData(question);
  if (!special || special->key == NO_COMPARE_VALUE) return false;
  if (!(special->control->flags & SPECIAL_FLAG_BY_KIND)) {
    LaunchProgram(*special->control);
    return true;
  }
  const uint16_t key = special->key;
  switch (special->control->kind) {
    case SpecialKind::BootOption:
      if (MayBoot()) BootDeviceByIndex(key);
      ForgetConsoleContents();
      break;
    case SpecialKind::ExitAction: RunTextExitAction(key); break;
    default: RunListEntryAction(question, special->control->kind, key);
  }
  return true;
}
