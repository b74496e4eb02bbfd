// ZY Mode, the one-screen summary: what is installed, live readings, the tuning profile and the boot priority.
#pragma once

#include "pages/menu/menu_node.h"

// Setup's entry step: reads what does not change while setup runs, and builds the page.
void FillZyInfoPanel();
// Null until then.
MenuNode* ZyPageRoot();
bool IsZyPageShown();
// Whether the settings say that setup opens on this page.
bool OpensOnZyMode();

void SwitchToZyMode();
void LeaveZyMode();
// F7.
void OnModeToggleKey();

// Before the settings are listed or saved: stores the profile that is chosen on the page, if that is the active one.
void ApplyZyChoices();
// After the settings were replaced as a whole: forgets that choice and shows them as they are now.
void ReloadZyChoices();
// After the processor fan's settings changed.
void RefreshZyFanChart();
