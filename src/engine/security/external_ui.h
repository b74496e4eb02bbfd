// The platform may bring a power-on user interface of its own, which then takes over the prompts.
#pragma once

#include "platform/uefi/external_post_ui.h"

// Hands it the engine's data and initialises it. Null when there is none, or when it refuses the data.
ExternalPostUiProtocol* ConnectExternalUi();
