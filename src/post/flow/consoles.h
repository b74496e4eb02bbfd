// Watches for the consoles, and starts the power-on screen once they are all there.
#pragma once

#include <cstdint>

#include "platform/uefi/console_control.h"
#include "platform/uefi/graphics_output.h"

// What the power-on screen draws on; null when no graphics output sits on a device.
inline EFI_GRAPHICS_OUTPUT_PROTOCOL* PostGraphicsOutput = nullptr;
// Null until the power-on screen starts, and when the platform has none.
inline ConsoleControlProtocol* PostConsoleControl = nullptr;

// On failure nothing stays registered, and nothing has been started.
EFI_STATUS RegisterConsoleNotifications();
bool HasGraphicsOutputArrived();
ConsoleControlProtocol* ArrivedConsoleControl();
// Finds PostGraphicsOutput again: a display driver may have been reconnected.
void RelocateGraphicsOutput();
