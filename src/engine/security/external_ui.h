// The platform may bring a power-on user interface of its own, which then takes over the prompts.
#pragma once

#include "platform/uefi/base.h"

// Hands it the engine's data and initialises it. Fails when there is none.
EFI_STATUS ConnectExternalUi();
