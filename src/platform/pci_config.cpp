#include "platform/pci_config.h"

// Beyond the window lie other devices' registers, so a bus there counts as empty.
uint32_t PciConfigRead32(PciAddress address, uint16_t offset) {
  return address.bus < PCI_CONFIG_BUSES ? MmioRead32(PciConfigAddress(address, offset)) : UINT32_MAX;
}

void PciConfigWrite32(PciAddress address, uint16_t offset, uint32_t value) {
  if (address.bus < PCI_CONFIG_BUSES) MmioWrite32(PciConfigAddress(address, offset), value);
}
