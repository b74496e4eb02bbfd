// The processor generations of the socket, and where each has its bridges.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/hardware.h"

// Generations are known by their codes, 1 to 6.
constexpr uint8_t UNKNOWN_GENERATION = 255;

// The processor's generation, 1 to 6; UNKNOWN_GENERATION for an unknown one.
uint8_t GetCpuGeneration();

struct BridgeRecord {
  uint64_t signature;
  uint64_t packageType;
  PciAddress address;
};

// The root port that the chipset hangs on. Nothing for an unknown processor.
std::optional<BridgeRecord> FindChipsetBridge();
// The bridge to the processor's own SATA controller. Nothing when it has none.
std::optional<BridgeRecord> FindCpuSataBridge();
