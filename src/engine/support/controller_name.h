// The name that a device's drivers give it.
#pragma once

#include <optional>
#include <string>

#include "platform/uefi/base.h"

// Asks the drivers that manage the handle, then the nearest bus driver that made it.
std::optional<std::u16string> GetDeviceControllerName(EFI_HANDLE handle);
