// The pages' way to a setup variable that they know by name.
#pragma once

#include "engine/support/nvram.h"

// The cache's own bytes: what is written there is saved with the other settings. Empty when the board has no such
// variable, when it is shorter than `minSize`, or when the setup services are not installed.
MutableByteSpan FindCachedSettings(const char16_t* name, size_t minSize = 0, const EFI_GUID& guid = SetupVariableGuid);
