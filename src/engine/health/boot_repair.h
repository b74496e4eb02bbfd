// Gives the driver of a boot device the chance to mend it when the boot program cannot be loaded.
#pragma once

#include "platform/uefi/device_path.h"

// EFI_SUCCESS when a driver reports on the device and calls it healthy, after a repair if it asked for one; else
// EFI_UNSUPPORTED.
EFI_STATUS RepairDriverHealth(const EFI_DEVICE_PATH_PROTOCOL* path);
