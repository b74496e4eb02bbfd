// The door between the power-on flow and the graphical front end, which the engine and the power-on layer reach
// through the pages that the driver's entry hands them.
#pragma once

#include "engine/variables/variable_cache.h"

// Runs the graphical front end until the user leaves it, while setup is marked as running. EFI_NOT_FOUND at once
// without graphics or a pointer service.
EFI_STATUS RunGraphicalSetup();
// Formats the version and the year into the title strings.
void UpdateSetupTitleStrings();

// Takes the screen, runs the front end until the application quits and, when the settings need a reset, resets the
// machine. EFI_NOT_FOUND without graphics or a pointer service; the engine's error when the forms cannot be loaded.
EFI_STATUS GraphicalSetupEntry();
