// The ZY System Tuning profile, and the two overclocking settings that stand for it.
#pragma once

#include "pages/system_info/board_info.h"

// Pages reach these two through BoardInfoProviders.
ZyProfileChoice GetZyProfile();
void SetZyProfile(uint8_t profile);

void ApplyZyProfileToSettings();
// Takes the settings as they are for the profile's own: after defaults were loaded.
void SnapshotZyProfileSettings();
// Turns the profile into ZY_CUSTOMIZED when the user has changed one of its settings by hand.
void CheckZyProfile();
