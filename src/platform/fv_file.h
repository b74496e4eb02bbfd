// Reads the pictures and fonts that are stored as files of the firmware volumes.
#pragma once

#include "platform/pool.h"
#include "platform/uefi/base.h"

// The first raw section of the file, from the first volume that has it; EFI_NOT_FOUND when none does.
EFI_STATUS ReadFvFileSection(const EFI_GUID& file, PoolBuffer& data);
