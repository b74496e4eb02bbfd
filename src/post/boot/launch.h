// Starts what the boot manager chose. Every call returns only when that could not be started, or has ended.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "platform/uefi/base.h"
#include "post/boot/boot_options.h"

enum class ReportErrors : bool { No, Yes };

EFI_STATUS LaunchBootOption(const EFI_DEVICE_PATH_PROTOCOL* path, ByteSpan loadOptions, ReportErrors report);
// Launches the option with its number in BootCurrent.
EFI_STATUS LaunchWithBootCurrent(const BootOption& option);
// `order` is the boot order from this option on; a legacy BIOS goes on through its legacy options by itself.
EFI_STATUS BootOptionWithBootCurrent(uint16_t number, std::span<const uint16_t> order = {});

// Each tries every volume until a launch succeeds. EFI_UNSUPPORTED when there is no volume.
EFI_STATUS BootFilePathOnFileSystems(std::u16string_view name);
EFI_STATUS BootFirmwareVolumeFile(const EFI_GUID& file);
