// The registers through which the processor tells its clocks and its memory settings.
#pragma once

#include "platform/hardware.h"

constexpr uint32_t BitField(uint64_t value, unsigned first, unsigned last) {
  return value >> first & ((uint64_t{1} << (last - first + 1)) - 1);
}

constexpr uint32_t MSR_FIRST_PSTATE = 0xC0010064;

// The system management network, which is reached through an index and a data register of the host bridge.
constexpr PciAddress HOST_BRIDGE = {0, 0, 0};
constexpr uint16_t SMN_INDEX = 0xB8;
constexpr uint16_t SMN_DATA = 0xBC;
// Where the memory controllers lie on it, from generation 2 on.
constexpr uint32_t UMC_CHANNEL_A = 0x150000;
constexpr uint32_t UMC_CHANNEL_B = 0x50000;

inline uint32_t ReadSmn(uint32_t address) {
  PciConfigWrite32(HOST_BRIDGE, SMN_INDEX, address);
  return PciConfigRead32(HOST_BRIDGE, SMN_DATA);
}

// Generation 1 shows one of its two DRAM controllers at a time, as this PCI function.
constexpr PciAddress DRAM_CONTROLLER = {0, 0x18, 2};

inline void SelectDramController(uint32_t controller) {
  constexpr PciAddress ADDRESS_MAP = {0, 0x18, 1};
  constexpr uint16_t SELECT = 0x10C;
  constexpr uint32_t SELECT_MASK = 0x7;
  PciConfigWrite32(ADDRESS_MAP, SELECT, (PciConfigRead32(ADDRESS_MAP, SELECT) & ~SELECT_MASK) | controller);
}
