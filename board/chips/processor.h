// The simulated processor and its memory controllers.
#pragma once

#include "board/chips/chip_bus.h"

namespace board {

struct MemoryTimings {
  uint32_t casLatency;
  uint32_t rasToCas;
  uint32_t rasPrecharge;
  uint32_t refreshCycle;
};

struct ProcessorState {
  uint8_t generation;  // 1 to 6; any other is a processor that the driver does not know
  uint32_t ratio;
  uint32_t baseClockMhz;
  uint32_t coreMillivolts;
  uint32_t memoryMhz;
  MemoryTimings timings;
};

void SeatProcessor(const ProcessorState& state);

// The fields of a P-state that runs at that multiple of 100 MHz.
struct ClockFields {
  uint8_t multiplier;
  uint8_t divisor;
};
ClockFields EncodeRatio(uint8_t generation, uint32_t ratio);

// A register of the system management network.
void WriteSmn(uint32_t address, uint32_t value);

}  // namespace board
