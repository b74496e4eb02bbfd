// The ZY Tuning Wizard. Its first branch asks how the machine is used and cooled, and has the board overclock it.
#pragma once

#include "pages/menu/menu_node.h"

void OpenTuningWizard();
// Gives a page's wizard button its tooltip and its action. Call it before the widget is made.
void AttachTuningWizard(MenuNode& button);
// Setup's entry step: opens the RAID branch when this start follows the switch to RAID mode.
void ResumeTuningWizard();

void ShowOverclockingBranch();
