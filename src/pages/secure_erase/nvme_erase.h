// Erases an NVMe namespace with the Format NVM command.
#pragma once

#include "pages/secure_erase/erase_device.h"
#include "platform/uefi/base.h"

// One for each namespace of each controller.
EFI_STATUS AppendNvmeDevices(EraseDeviceList& devices);
