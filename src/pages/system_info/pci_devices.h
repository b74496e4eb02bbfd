// The little that the system information needs to know of PCI functions.
#pragma once

#include <optional>

#include "platform/hardware.h"
#include "platform/uefi/device_path.h"
#include "platform/uefi/pci_io.h"

enum PciRegister : uint16_t {
  PCI_VENDOR_ID = 0x00,
  PCI_STATUS = 0x06,
  PCI_SUBCLASS = 0x0A,
  PCI_BASE_CLASS = 0x0B,
  PCI_SECONDARY_BUS = 0x19,
  PCI_SUBORDINATE_BUS = 0x1A,
  PCI_FIRST_CAPABILITY = 0x34,
};

// The value must not cross a multiple of 4.
inline uint16_t PciConfigRead16(PciAddress address, uint16_t offset) {
  return PciConfigRead32(address, offset & ~3) >> 8 * (offset & 3);
}
inline uint8_t PciConfigRead8(PciAddress address, uint16_t offset) { return PciConfigRead16(address, offset); }

// A function of the first device on the bridge's secondary bus.
inline PciAddress FunctionBelow(PciAddress bridge, uint8_t function) {
  return {PciConfigRead8(bridge, PCI_SECONDARY_BUS), 0, function};
}

std::optional<PciAddress> LocationOf(EFI_PCI_IO_PROTOCOL& function);

struct ChipsetId {
  uint32_t id;              // the device id above the vendor id
  bool separateController;  // an AHCI or NVMe controller other than the chipset's own
};
// Of the PCI function that the path leads through; zero when there is none.
ChipsetId ReadChipsetId(const EFI_DEVICE_PATH_PROTOCOL* path);
