// A driver for the driver-health pages. Its one controller, a drive cache that nothing depends on, needs repair at
// every power-on.
#pragma once

#include "platform/uefi/base.h"

namespace board {

// The controller's device path is one hardware vendor node with this GUID.
inline constexpr EFI_GUID DRIVE_CACHE_GUID = Guid("E4B0276D-59A1-4C3E-8F62-1D7A90C3B548");

// Also counts the drivers that report health, for the forms.
void InstallCacheDriver();

}  // namespace board
