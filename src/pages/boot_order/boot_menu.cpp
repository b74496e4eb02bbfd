#include "pages/boot_order/boot_menu.h"

#include "engine/hii/hii_strings.h"
#include "pages/boot_order/device_list_page.h"
#include "pages/dialogs/dialog.h"
#include "pages/dialogs/message_box.h"
#include "pages/dialogs/select_popup.h"
#include "pages/menu/page_display.h"
#include "pages/screen_loan.h"
#include "post/boot/boot_devices.h"
#include "post/boot/boot_manager.h"
#include "strings/post_dialogs.h"
#include "strings/start.h"

namespace {

constexpr int BOOT_MENU_WIDTH = 576;

std::vector<std::u16string> BootDeviceNames() {
  std::vector<std::u16string> names;
  for (uint16_t index = 0; index < CountBootDevices(); ++index) names.push_back(GetBootDeviceName(index).value_or(u""));
  return names;
}

// Returns when the device did not boot.
void BootDevice(uint16_t index) {
  const ScreenLoan loan;
  CurrentBootManager().selectedDevice = index;
  BootDeviceByIndex(index);
}

}  // namespace

void ShowBootMenu() {
  std::vector<std::u16string> names = BootDeviceNames();
  if (names.empty()) {
    MessageBoxIds(STR_BOOT_MENU_TITLE, STR_NO_BOOT_DEVICES);
    return;
  }
  Dialog dialog(GetHiiString(STR_BOOT_MENU_TITLE), u"", BOOT_MENU_WIDTH);
  MenuNode& list = dialog.AddList(std::move(names));
  dialog.AddButton(STR_CANCEL, Dialog::End);
  if (const auto index = ChooseFromList(dialog, list)) BootDevice(*index);
}

void OpenBbsMenuPage(void (*back)()) {
  const std::vector<std::u16string> names = BootDeviceNames();
  DeviceListPage page(STR_BBS_MENU, STR_BOOT_MENU_TITLE, names.empty() ? STR_NO_BOOT_DEVICES : STR_BBS_MENU_HINT,
                      WidgetType::VerticalList, back);
  for (uint16_t index = 0; index < names.size(); ++index) {
    page.AddRow(names[index], DeviceKind::HardDisk).OnClick([index] {
      BootDevice(index);
      ShowActivePage();
    });
  }
  page.Show();
}
