// A device path in few words, to stand for a driver that has no name.
#pragma once

#include <string>

#include "platform/uefi/device_path.h"

// A text of more than 511 characters is cut.
std::u16string DevicePathToShortText(const EFI_DEVICE_PATH_PROTOCOL* path);
