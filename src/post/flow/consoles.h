// Watches for the consoles, and starts the power-on screen once they are all there.
#pragma once

#include <cstdint>

#include "platform/uefi/console_control.h"
#include "platform/uefi/graphics_output.h"

// On failure nothing stays registered, and nothing has been started.
EFI_STATUS RegisterConsoleNotifications();
bool HasGraphicsOutputArrived();
ConsoleControlProtocol* ArrivedConsoleControl();
