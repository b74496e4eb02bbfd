// A legacy BIOS boots by the priorities in its BBS table, not by a path: these set them from the boot order.
#pragma once

#include <span>

#include "post/boot/boot_options.h"

// Ranks the devices of the legacy options in `order`, or with an empty one those of `option` alone.
void SetLegacyBootPriorities(const BootOption& option, std::span<const uint16_t> order);
// Ranks the option's device at `position` first, then all others in boot order.
EFI_STATUS PrepareLegacyDeviceBoot(const BootOption& option, size_t position);

// `path` begins with a BBS node, or is null. EFI_NOT_FOUND without a legacy BIOS.
EFI_STATUS LegacyBoot(const EFI_DEVICE_PATH_PROTOCOL* path);
// A handler of HOOK_AFTER_LEGACY_BOOT: gives each further device of BootCurrent's group its turn.
EFI_STATUS LegacyBootCurrentOption();
