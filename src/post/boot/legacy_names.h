// The display names of the devices in the legacy BIOS's table.
#pragma once

#include <optional>
#include <span>
#include <string>

#include "post/boot/legacy_bios.h"

// With its M.2 slot and its size, where they are known; at most 50 characters.
std::u16string GetLegacyDeviceName(const BbsInfo& info, uint16_t bbsIndex);

// A short name for the last link on the way to the device, such as "USB 2".
std::optional<std::u16string> GetDevicePathDisplayName(EFI_HANDLE device, uint16_t bbsIndex,
                                                       std::span<const HDD_INFO> channels);
