/*
 * Shows the boot devices in a popup, with a last row for setup, and then acts on the choice. The
 * popup only records what was chosen, in the boot manager or in the power-on session, and
 * BootPopupSelectionHook runs afterwards while a ScreenLoan is held. A device's row number is its
 * index, so a device to be hidden keeps its place with a marker text.
 */
#include "pages/entry/boot_popup.h"

#include "engine/hii/hii_strings.h"
#include "engine/interfaces/hooks.h"
#include "pages/dialogs/select_popup.h"
#include "pages/menu/page_display.h"
#include "pages/screen_loan.h"
#include "post/boot/boot_devices.h"
#include "post/boot/boot_manager.h"
#include "post/flow/post_state.h"
#include "strings/advanced.h"

namespace {

// The text id of an item that the popup leaves out.
constexpr uint16_t UNLISTED_TEXT = 1;

PopupMenuItem ItemFor(uint16_t textId) {
  PopupMenuItem item = {};
  item.stringId = textId;
  return item;
}

uint16_t DeviceText(uint16_t index) {
  const auto name = GetBootDeviceName(index);
  const bool hidden =
      (BootMenuHideSettings.hideDisabled && IsBootDeviceDisabled(index)) || (BootMenuHideSettings.hideHidden && !name);
  return hidden ? UNLISTED_TEXT : AddStringAllLanguages(SetupHiiHandle, name.value_or(u""));
}

// Leaves the choice in the boot manager's selected device or the power-on session's setupRequested.
void BuildBootPopupList() {
  std::vector<PopupMenuItem> items;
  const uint16_t deviceCount = CountBootDevices();
  // Adds an item for hidden devices too, so that the chosen row can be stored as selectedDevice
  // without translation.
  for (uint16_t index = 0; index < deviceCount; ++index) items.push_back(ItemFor(DeviceText(index)));
  items.push_back(ItemFor(STR_ENTER_SETUP));

  CurrentBootManager().selectedDevice = 0;
  ShowNodePage(&BlankPageNode(), nullptr);
  uint16_t chosen = 0;
  const EFI_STATUS status =
      GuiSelectPopup(SetupHiiHandle, STR_BOOT_POPUP_TITLE, STR_BOOT_POPUP_HELP, items.data(), items.size(), &chosen);
  if (status == EFI_ABORTED || status == EFI_UNSUPPORTED) ContinueBootHook();
  // Also reached after ContinueBootHook when that returns, as both of its statuses are errors.
  if (IsError(status)) {
    CurrentBootManager().selectedDevice = TakeDefaultBootDevice();
    return;
  }
  // With three devices, rows 0 to 2 are devices and row 3 is setup.
  if (chosen == deviceCount) {
    CurrentPost().setupRequested = true;
  } else {
    CurrentBootManager().selectedDevice = chosen;
  }
}

}  // namespace

void RunGuiBootPopup() {
  UpdateBootNowCount();
  BuildBootPopupList();
  const ScreenLoan loan;
  BootPopupSelectionHook();
}
