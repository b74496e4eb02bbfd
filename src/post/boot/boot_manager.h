// The boot manager's lists, as the power-on flow, the boot menus and setup's boot pages share them.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/support/load_option.h"
#include "post/boot/boot_devices.h"
#include "post/boot/boot_options.h"

struct BootManager {
  // In the order in which NVRAM lists them; no number occurs twice. A load or a deletion ends all pointers into them.
  std::vector<BootOption> bootOptions;
  std::vector<BootOption> driverOptions;
  // The Key#### variables: keys that boot an option straight from the power-on screen.
  std::vector<BootHotKey> hotKeys;
  // The boot menu's entries, as of the last UpdateBootNowCount.
  std::vector<BootDeviceEntry> devices;
  // The device that the user chose in a boot menu.
  uint16_t selectedDevice = 0;
  // What the cached orders hold in place of a disabled entry. An external post UI is given their addresses.
  uint16_t bootDisabledMarker = 0xFFFF;
  uint16_t driverDisabledMarker = 0xFFFF;
};

// Owned by the power-on layer's boot manager, for the life of the driver. Reached through this because the hooks, the
// engine's calls for boot-order changes and setup's boot pages get no argument of ours.
[[gnu::const]] BootManager& CurrentBootManager();
