// The board's hook handlers of entering, saving and leaving setup.
#pragma once

#include "platform/uefi/base.h"

// Makes the board's main pages top-level pages and hides those that only hold links.
void ApplySetupPageOverrides();
// Arranges for the state of the compatibility module to be derived from the user's choice at the first save.
EFI_STATUS ForceCsmWhenNoVga();
EFI_STATUS IncrementUpdateCount();
void ClearCmosFlagBit();
