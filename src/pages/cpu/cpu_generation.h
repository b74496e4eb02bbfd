// The processor generations of the socket, and where each has its bridges. GetCpuGeneration is declared in
// post/page_calls.h.
#pragma once

#include <optional>

#include "platform/hardware.h"
#include "post/page_calls.h"

// Generations are known by their codes, 1 to 6.
constexpr uint8_t UNKNOWN_GENERATION = 255;

struct BridgeRecord {
  uint64_t signature;
  uint64_t packageType;
  PciAddress address;
};

// The root port that the chipset hangs on. Nothing for an unknown processor.
std::optional<BridgeRecord> FindChipsetBridge();
// The bridge to the processor's own SATA controller. Nothing when it has none.
std::optional<BridgeRecord> FindCpuSataBridge();
