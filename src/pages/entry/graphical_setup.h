// The door between the power-on flow and the graphical front end. RunGraphicalSetup is declared in post/page_calls.h.
#pragma once

#include "engine/variables/variable_cache.h"

// Takes the screen, runs the front end until the application quits and, when the settings need a reset, resets the
// machine. EFI_NOT_FOUND without graphics or a pointer service; the engine's error when the forms cannot be loaded.
EFI_STATUS GraphicalSetupEntry();

// Resets the machine by taking the power away, from the drives too.
[[noreturn]] void FullReset();
