// The simulated hardware monitor and extension controller, which turn a temperature into a duty as their registers say.
// Every write is logged, as "board: monitor BANK:INDEX = VALUE" or "board: extension CHANNEL:INDEX = VALUE" in hex.
#pragma once

#include <cstdint>

namespace board {

// Installs their protocols. Every fan starts on the standard curve.
void InstallFanControllers();

uint8_t& MonitorRegister(uint8_t bank, uint8_t index);
// Each channel has curve registers of its own; the others are shared.
uint8_t& ExtensionRegister(uint8_t channel, uint8_t index);

// 0 to 255. The monitor's fans count from 1, the channels from 0.
uint8_t MonitorDuty(uint8_t fan, int temperature);
uint8_t ExtensionDuty(uint8_t channel, int temperature);

}  // namespace board
