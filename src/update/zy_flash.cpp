// Entering and leaving ZY Flash, and the update from a drive.
#include "update/zy_flash.h"

#include "engine/support/nvram.h"
#include "engine/support/print.h"
#include "engine/support/system_tables.h"
#include "pages/advanced/advanced_mode.h"
#include "pages/cached_settings.h"
#include "pages/dialogs/message_box.h"
#include "pages/flash_utility.h"
#include "pages/menu/page_display.h"
#include "pages/run_state.h"
#include "pictures/update.h"
#include "post/flow/post_state.h"
#include "strings/update.h"
#include "update/flash_page.h"
#include "update/flashing.h"
#include "update/internet_update.h"
#include "update/update_dialogs.h"

namespace {

// Bytes of the variable Setup. With these values an update may cost the key to an encrypted drive.
constexpr size_t SETUP_KEY_STORE_IN_FIRMWARE = 48;  // 1, as stored
constexpr size_t SETUP_KEY_STORE_CHOICE = 53;       // 0, as edited

struct FlashState {
  std::unique_ptr<FlashPage> page;
  // What was active and shown before.
  ActiveView beneath;
  std::optional<PageBookmark> shownBeneath;
};

bool Asks(uint16_t titleId, uint16_t textId) { return MessageBoxIds(titleId, textId, MESSAGE_BOX_YES_NO) == ANSWER_OK; }

bool UpdateEndangersDriveKeys() {
  const MutableByteSpan edited = FindCachedSettings(u"Setup", SETUP_KEY_STORE_CHOICE + 1);
  return !edited.empty() && edited[SETUP_KEY_STORE_CHOICE] == 0 &&
         ReadAt<uint8_t>(GetVariableAlloc(u"Setup", SetupVariableGuid), SETUP_KEY_STORE_IN_FIRMWARE) == 1;
}

PoolBuffer ReadImageFile(const std::u16string& path) {
  const OpenFile file = OpenFileByPath(CurrentFlashPage().Volumes(), path);
  return file ? ReadWholeFile(*file) : PoolBuffer();
}

void FlashFromFile(const std::u16string& path) {
  if (UpdateEndangersDriveKeys() && !Asks(STR_FLASH_NOTICE, STR_FLASH_ENCRYPTION_NOTICE)) return;
  if (!Asks(STR_FLASH_BOX_TITLE, STR_FLASH_READ_QUESTION)) return;
  const PoolBuffer image = ReadImageFile(path);
  if (image.empty()) {
    MessageBoxIds(STR_FLASH_BOX_TITLE, STR_FLASH_READ_FAILED);
    return;
  }
  ConfirmAndFlash(image, ImageSource::Drive);
}

void Leave() {
  if (GetBootMode() == BOOT_IN_RECOVERY_MODE) ColdReset();

  const FlashState left = std::exchange(RunState<FlashState>(), {});
  if (!RestoreActiveView(left.beneath)) {
    // In the flash-update boot mode the utility was the first page.
    if (IsError(EnterAdvancedMode())) GetApplication().Quit();
    return;
  }
  left.shownBeneath->Show();
}

void LeaveZyFlash() {
  if (Asks(STR_FLASH_BOX_TITLE, STR_FLASH_LEAVE_QUESTION)) Leave();
}

// The choice of the update method is a dialog over the page, which goes first.
void LeaveFromMethodChoice() {
  if (!Asks(STR_FLASH_BOX_TITLE, STR_FLASH_LEAVE_QUESTION)) return;
  GoBackToPreviousPage();
  Leave();
}

void OnUpdateViaStorage() {
  GoBackToPreviousPage();
  CurrentFlashPage().ShowDrives();
}

constexpr Choice UPDATE_METHODS[] = {
    {STR_FLASH_VIA_STORAGE, PICTURE_UPDATE_STORAGE_LARGE, OnUpdateViaStorage},
    {STR_FLASH_VIA_INTERNET, PICTURE_UPDATE_INTERNET, EnterInternetUpdate},
};

const ZyFlashUtility zyFlash;

void OpenFlashPage(const ActiveView& beneath) {
  FlashState& state = RunState<FlashState>();
  if (!state.page) {
    state.beneath = beneath;
    state.shownBeneath.emplace();
  }
  state.page = std::make_unique<FlashPage>(FlashPage::Handlers{FlashFromFile, EnterInternetUpdate, LeaveZyFlash});
  state.page->ShowOnline(IsOnline());
  ActivateNodePage(state.page->Root());
}

}  // namespace

FlashPage& CurrentFlashPage() { return *RunState<FlashState>().page; }

const FlashUtility& ZyFlash() { return zyFlash; }

EFI_STATUS ZyFlashUtility::Enter(const ActiveView& beneath) const {
  // First, since a capsule that is flashed ends in a reset.
  const EFI_STATUS status = WriteNvram(u"EnterZyUpdate", EnterZyUpdateGuid, VARIABLE_NV_BS, BytesOf(uint8_t{0}));
  DebugPrint("Update: entering ZY Flash\n");
  OpenFlashPage(beneath);
  const uint32_t bootMode = GetBootMode();
  if (bootMode == BOOT_ON_FLASH_UPDATE) {
    FlashFromCapsuleHob();
  } else if (bootMode != BOOT_IN_RECOVERY_MODE) {
    // As on the page beneath, whose help line offers Escape for leaving.
    ShowChoiceDialog(STR_FLASH_METHOD_TITLE, STR_FLASH_METHOD_PROMPT, UPDATE_METHODS, Cancellable::No,
                     LeaveFromMethodChoice);
  }
  return status;
}
