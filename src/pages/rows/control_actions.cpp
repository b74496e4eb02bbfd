#include "pages/rows/control_actions.h"

#include "engine/forms/callbacks.h"
#include "engine/forms/question_value.h"
#include "engine/hii/callback_context.h"
#include "engine/setup_data/condition_ifr.h"
#include "engine/setup_data/setup_data.h"
#include "engine/variables/variable_cache.h"
#include "pages/dialogs/message_box.h"
#include "pages/menu/page_display.h"
#include "pages/menu/setup_composer.h"
#include "pages/screen_loan.h"
#include "post/boot/boot_devices.h"
#include "post/boot/launch.h"
#include "post/boot/list_entries.h"
#include "post/flow/post_state.h"
#include "post/post_session.h"
#include "strings/advanced.h"
#include "strings/dialogs.h"

namespace {

enum class Attempt { NotMade, Made, Failed };

// `boot` returns only when nothing took the machine over.
Attempt TryToBoot(const std::function<EFI_STATUS()>& boot) {
  if (Settings().ResetRequired()) {
    Composer().ConfirmSaveAndReset();
    return Attempt::Made;
  }
  if (CurrentPost().stayInSetup) return Attempt::NotMade;

  const EFI_STATUS status = [&] {
    const ScreenLoan loan;
    return boot();
  }();
  RefreshMainPageTrees();
  ShowActivePage();
  return IsError(status) ? Attempt::Failed : Attempt::Made;
}

bool LaunchProgram(const SpecialControl& control) {
  Attempt attempt = Attempt::NotMade;
  if (control.flags & SPECIAL_FLAG_BOOT_VOLUME_FILE) {
    attempt = TryToBoot([&] { return BootFirmwareVolumeFile(control.guid); });
  }
  if (attempt != Attempt::Made && (control.flags & SPECIAL_FLAG_BOOT_FILE_PATH) && !control.names.empty()) {
    attempt = TryToBoot([&] { return BootFirstFilePath(control.names); });
  }
  if (attempt == Attempt::Failed) ShowConfirmDialog(STR_WARNING, STR_SHELL_NOTICE);
  return attempt != Attempt::NotMade;
}

}  // namespace

bool HandleControlAction(QuestionRecord& question) {
  const auto special = FindConditionControlData(question);
  if (!special || special->key == NO_COMPARE_VALUE) return false;
  if (!(special->control->flags & SPECIAL_FLAG_BY_KIND)) return LaunchProgram(*special->control);

  const uint16_t key = special->key;
  switch (special->control->kind) {
    case SpecialKind::BootOption: TryToBoot([key] { return BootDeviceByIndex(key); }); return true;
    case SpecialKind::ExitAction: Composer().RunExitAction(key); return true;
    default: RunListEntryAction(question, special->control->kind, key);
  }
  return false;
}

void HandleBrowserActionRequest(EFI_BROWSER_ACTION_REQUEST request) {
  switch (request) {
    case EFI_BROWSER_ACTION_REQUEST_RESET: return Composer().OnResetNoSaveAction();
    case EFI_BROWSER_ACTION_REQUEST_SUBMIT: return Composer().OnSaveExitAction();
    case EFI_BROWSER_ACTION_REQUEST_EXIT: return Composer().OnDiscardExitAction();
    case EFI_BROWSER_ACTION_REQUEST_FORM_SUBMIT_EXIT:
    case EFI_BROWSER_ACTION_REQUEST_FORM_APPLY: SubmitPageValues(Browsing().currentPage); break;
    case EFI_BROWSER_ACTION_REQUEST_FORM_DISCARD_EXIT:
    case EFI_BROWSER_ACTION_REQUEST_FORM_DISCARD:
      FormCallbacks().applied = true;
      DiscardPageValues(Browsing().currentPage);
      break;
    default: return;
  }
  if (request == EFI_BROWSER_ACTION_REQUEST_FORM_SUBMIT_EXIT ||
      request == EFI_BROWSER_ACTION_REQUEST_FORM_DISCARD_EXIT) {
    LeaveCurrentForm();
  }
}

EFI_STATUS LeaveCurrentForm() { return EFI_UNSUPPORTED; }
