// The boot devices as menus list them: one per UEFI option, and one per device of each legacy option.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "post/boot/boot_options.h"

// Which of a menu's entries to leave out. None as built.
struct BootMenuSettings {
  bool hideDisabled = false;
  bool hideHidden = false;
  bool skipDisabled = false;
};
inline constexpr BootMenuSettings BootMenuHideSettings;

// What a device index counts through: the boot manager's options, or the cached BootOrder with the disabled options
// last.
enum class DeviceOrder { List, BootOrder };
// Whether to go by the order as the user is editing it, or by what was loaded.
enum class DisabledSource { Loaded, Cache };

uint16_t CountBootDevices();
// Writes that count to BootNowCount, for the forms.
void PublishBootDeviceCount();
// Nothing past the last device.
std::optional<std::u16string> GetBootDeviceName(uint16_t index, DeviceOrder order = DeviceOrder::List);
bool IsBootDeviceDisabled(uint16_t index, DeviceOrder order = DeviceOrder::List,
                          DisabledSource source = DisabledSource::Cache);
// A legacy option goes by the name of its first device.
std::u16string GetBootOptionDescription(const BootOption& option);

struct BootDeviceEntry {
  std::u16string name;
  uint32_t index;
};
// What the post flow would boot first, in list order: BootNext's option, which it then deletes as the post flow does,
// else the first enabled device of BootOrder. For a boot menu that is left without a choice.
uint16_t TakeDefaultBootDevice();

// Readies a boot from a menu: PrepareBootFromSetup, a fresh variable cache and fresh device entries.
EFI_STATUS UpdateBootNowCount();
// Once per boot: asks for the boot password and gives the hard-drive options their port names.
void PrepareBootFromSetup();

// `index` counts in list order. These return only when the boot did not happen or the program ended.
EFI_STATUS BootDeviceByIndex(uint16_t index);
// Boots the selected device, then every other device; nothing when setup was chosen.
EFI_STATUS BootSelectedPopupOption();
// The handler of HOOK_BOOT_POPUP_SELECTION.
EFI_STATUS BbsPopupHook();
