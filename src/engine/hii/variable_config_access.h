// A config-access protocol that serves any buffer varstore straight from the NVRAM variable of the same name and
// GUID. A driver whose forms need no code of their own can install it; the engine itself does not.
#pragma once

#include "platform/uefi/hii_config.h"

// The instance to install; it stays at one address for as long as the driver stays.
EFI_HII_CONFIG_ACCESS_PROTOCOL& VariableConfigAccess();
