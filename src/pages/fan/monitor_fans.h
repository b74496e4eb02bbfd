// Programs the six fans of the hardware monitor, numbered from 1. Without the monitor's protocol nothing is written.
#pragma once

#include "platform/uefi/fan_setup_data.h"

struct FanPoint {
  uint8_t temperature;
  uint8_t duty;
};

inline FanPoint PointOf(const FanCurve& curve, size_t index) {
  return {static_cast<uint8_t>(curve.temperatures[index]), static_cast<uint8_t>(curve.duties[index])};
}

// With `stop`, a manual curve leaves the fan standing below its first point.
void ApplyHwmFanProfile(uint8_t fan, const FanRecord& record, FanProfile profile, bool stop);

void HwmSetFullSpeed(uint8_t fan);
void HwmSetOneSlope(uint8_t fan, FanPoint start, uint8_t fullSpeedTemperature);
void HwmSetTwoSlope(uint8_t fan, FanPoint start, FanPoint knee, uint8_t fullSpeedTemperature);
// The fan runs at full speed from the last point's temperature on; that point's duty only sets the slope.
void HwmSetThreePoint(uint8_t fan, FanPoint start, FanPoint knee, FanPoint end);

// Pins 0 to 4 are the chipset's outputs to the headers. Any pin but those and this one is left alone.
constexpr uint8_t HIGH_AMP_DRIVE_PIN = 18;
void SetHeaderDriveMode(uint8_t pin, FanDrive drive);
