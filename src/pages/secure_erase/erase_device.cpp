#include "pages/secure_erase/erase_device.h"

#include "engine/support/print.h"
#include "pages/secure_erase/nvme_erase.h"
#include "pages/secure_erase/sata_erase.h"

EraseDeviceList EnumerateEraseDevices() {
  EraseDeviceList devices;
  if (const EFI_STATUS status = AppendNvmeDevices(devices); IsError(status)) {
    DebugPrint("secure erase: listing the NVMe drives: %r\n", status);
    return devices;
  }
  AppendSataDevices(devices);
  return devices;
}
