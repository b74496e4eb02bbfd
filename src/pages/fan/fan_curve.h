// The arithmetic of fan curves.
#pragma once

#include "platform/uefi/fan_setup_data.h"

constexpr uint32_t MAX_MANUAL_TEMPERATURE = 75;

// Starts the curve at `first`, and keeps the three points that the user moves apart and below the maximum.
void NormalizeManualTemps(std::array<uint32_t, FAN_CURVE_POINTS>& temperatures, uint8_t first);
