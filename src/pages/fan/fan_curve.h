// The arithmetic of fan curves.
#pragma once

#include "platform/uefi/fan_setup_data.h"

constexpr uint32_t MAX_MANUAL_TEMPERATURE = 75;

// Both round to the nearest.
constexpr uint32_t PercentToDuty(uint32_t percent) { return (percent * FULL_DUTY + 50) / 100; }
constexpr uint32_t DutyToPercent(uint32_t duty) { return (duty * 200 + FULL_DUTY) / (2 * FULL_DUTY); }

// Starts the curve at `first`, and keeps the three points that the user moves apart and below the maximum.
void NormalizeManualTemps(std::array<uint32_t, FAN_CURVE_POINTS>& temperatures, uint8_t first);
