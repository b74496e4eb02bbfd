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

std::u16string ModelText(ByteSpan ascii) {
  std::u16string text;
  for (const uint8_t byte : ascii) text += byte > ' ' && byte <= '~' ? char16_t{byte} : u' ';
  text.erase(text.find_last_not_of(u' ') + 1);
  return text;
}

std::u16string CapacityText(uint64_t bytes) {
  constexpr uint64_t TENTH = 100'000'000;
  return Format(u"%ld.%dGB", bytes / TENTH / 10, bytes / TENTH % 10);
}
