// The fans' settings: read from the variables, changed by the fan pages, and sent to the controllers.
#pragma once

#include "platform/uefi/fan_setup_data.h"

// Rebuilds every fan's record from the cached variables and publishes the table. Does nothing on a board that cannot
// answer questions about its fans.
void LoadSaveFanConfig();

// The fan's slot of FAN_SETUP_TABLE. All zero until the table has been loaded, and for an id that names no fan.
const FanRecord& LiveFanRecord(FanId id);

// Stores the choice in the cached "VFan" and programs the fan at once; discarding the changes does not undo that.
// `manual` is for the manual profile only. Without it the fan keeps the manual curve that it has.
void SetFanProfile(FanId id, FanProfile profile, const FanCurve* manual, FanDrive drive, bool stop);

// Switches the header, and makes the fan's record for that drive type the live one.
void SetFanType(FanId id, FanDrive drive);
