// Programs the three fans of the extension controller, channels 0 to 2. Without its protocol nothing is written.
#pragma once

#include "pages/fan/monitor_fans.h"

void ApplySioFanProfile(const FanRecord& record, FanProfile profile, bool stop, FanDrive drive, uint8_t channel);

void SioSetCurve(uint8_t channel, FanPoint first, FanPoint second, FanPoint third);
void SioSetDriveMode(uint8_t channel, FanDrive drive);
// PWM when there is no controller to ask.
FanDrive SioGetDriveMode(uint8_t channel);
