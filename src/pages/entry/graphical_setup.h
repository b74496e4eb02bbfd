// The door between the power-on flow and the graphical front end. RunGraphicalSetup is declared in engine/page_calls.h.
#pragma once

#include "engine/variables/variable_cache.h"

// Set once a page has had the engine load its forms and variables, which the end of setup then frees.
inline bool SetupDataLoaded = false;

// Takes the screen, runs the front end until the application quits and, when ResetRequired is set, resets the machine.
// EFI_NOT_FOUND without graphics or a pointer service; the engine's error when the forms cannot be loaded.
EFI_STATUS GraphicalSetupEntry();
