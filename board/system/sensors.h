// The board's thermometers, voltmeters and tachometers.
#pragma once

#include <optional>

#include "platform/uefi/board_info.h"

namespace board {

struct SupplyVoltages {
  uint32_t core;
  uint32_t soc;
  uint32_t dram;
};
// In millivolts.
void InstallSensors(const SupplyVoltages& voltages);

// In the protocol's units; nothing for a sensor that the board does not have. Fans follow their controller's duty.
std::optional<int32_t> ReadSensor(SensorCode code);
// Holds a sensor at a value.
void ForceSensor(SensorCode code, int32_t value);

}  // namespace board
