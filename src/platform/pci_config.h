// Where the chipset maps PCI configuration space into memory.
#pragma once

#include "platform/hardware.h"

constexpr uint64_t PCI_CONFIG_BASE = 0xF8000000;
constexpr uint64_t PCI_CONFIG_BUSES = 64;
constexpr uint64_t PCI_CONFIG_SIZE = PCI_CONFIG_BUSES << 20;

constexpr uint64_t PciConfigAddress(PciAddress address, uint16_t offset) {
  return PCI_CONFIG_BASE + (address.bus << 20 | address.device << 15 | address.function << 12 | offset);
}
