#include "pages/advanced/advanced_mode.h"

#include "engine/forms/defaults.h"
#include "engine/interfaces/hooks.h"
#include "pages/advanced/setup_pages.h"
#include "pages/change_log/changed_settings.h"
#include "pages/favorites/favorite_list.h"
#include "pages/menu/page_display.h"
#include "pages/menu/page_lookup.h"
#include "pages/menu/setup_composer.h"
#include "pages/secure_erase/secure_erase.h"
#include "pages/system_info/board_info.h"
#include "pages/wizard/tuning_wizard.h"
#include "platform/firmware.h"
#include "post/boot/boot_devices.h"
#include "post/flow/post_state.h"

namespace {

void ClearResetMark() {
  constexpr uint16_t NO_RESET = 0;
  if (const auto mark = FindVariableByVarStoreId()) WriteVariablePartNoHook(*mark, 0, sizeof(NO_RESET), &NO_RESET);
}

EFI_STATUS LoadSetupData() {
  CurrentPost().setupRequested = false;
  Settings().ForgetSaved();
  PrepareBootFromSetup();
  PublishBootDeviceCount();
  RunningSetup->setupDataLoaded = true;
  if (const EFI_STATUS status = PrepareSetupData(); IsError(status)) return status;
  PrepareSetupPagesHook();
  EnterSetupHook();
  ClearResetMark();
  TakeEntryValueCache();
  return EFI_SUCCESS;
}

// Where the erase page goes back to when setup opened on it.
void ShowToolTab() {
  ShowAdvancedPage();
  FocusTab(FORM_TOOL);
}

// What the board's features read or build once, before the first page is shown.
void PrepareFeatures() {
  LoadMyFavorites();
  if (LocateProtocol<SetupServicesProtocol>()) PrepareBoardInfo();
  InitSecureErase(ShowToolTab);
  Composer().FillZyInfoPanel();
}

}  // namespace

EFI_STATUS EnterAdvancedMode() {
  if (!AdvancedPageNode()) {
    ShowNodePage(&BlankPageNode(), nullptr);
    if (const EFI_STATUS status = LoadSetupData(); IsError(status)) return status;
    PrepareFeatures();
    if (!InitAdvancedPage()) return EFI_NOT_FOUND;
  }
  ShowAdvancedPage();
  if (Composer().OpensOnZyMode()) Composer().SwitchToZyMode();
  ResumeTuningWizard();
  ResumeSecureErase();
  return EFI_SUCCESS;
}

void LeaveAdvancedMode() {
  RestoreEntryLanguage();
  RefreshMainPageTrees();
}
