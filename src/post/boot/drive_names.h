// Tells a drive's size and the port or M.2 slot that it sits in, for the names of boot options.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/uefi/device_path.h"

struct DriveSlots {
  bool first = false;
  bool second = false;
};

struct DriveSlotAndSize {
  DriveSlots slots;
  std::u16string sizeText;  // empty unless the path leads to an ATA, NVMe or USB drive with a medium
};
DriveSlotAndSize GetDriveSlotAndSize(const EFI_DEVICE_PATH_PROTOCOL* path);

// The disk that a partition lies on; any other handle is its own answer.
EFI_HANDLE GetWholeDiskHandle(EFI_HANDLE handle);
// The size of the whole disk under a block device or a partition of it, in megabytes of 2^20 bytes, cut to whole
// ones: the one measure of a drive on every page. Nothing without a medium or a known block size.
std::optional<uint64_t> GetDiskMegabytes(EFI_HANDLE handle);

// The description with the drive's port and name. Nothing when the short-form path leads to no partition.
std::optional<std::u16string> BuildBootOptionPortName(const EFI_DEVICE_PATH_PROTOCOL* shortPath,
                                                      std::u16string_view description);
// A handler of HOOK_CHECK_BOOT_PASSWORD. Renames in memory only.
EFI_STATUS RenameHardDriveBootOptions();

std::u16string WithoutTrailingSpaces(std::u16string_view text);
