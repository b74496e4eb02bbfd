// The wizard's second branch: switches the storage controller to RAID mode, then creates a volume.
#pragma once

// Starts with the switch, or with the choice of ports once that has been made.
void ShowRaidBranch();
// Whether the last run of setup asked for the switch. The request is cleared.
bool TakeWizardRaidFlag();
