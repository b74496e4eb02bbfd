// The start of the power-on screen, and what other drivers draw on it.
#pragma once

#include <cstdint>

#include "platform/uefi/base.h"
#include "platform/uefi/graphics_output.h"

// Chooses the text layout, asks for the password, draws the logo and starts polling the post keys.
void InitPostScreen();
bool IsPostScreenStarted();
// Blacks the screen out, and tells the operating system that the logo is gone.
void EraseGraphicalLogo();

// Only on the graphical logo screen.
EFI_STATUS EFIAPI DrawGraphicsText(const char16_t* text, uint64_t x, uint64_t y, uint32_t placement,
                                   EFI_GRAPHICS_OUTPUT_BLT_PIXEL foreground, EFI_GRAPHICS_OUTPUT_BLT_PIXEL background);
EFI_STATUS EFIAPI SwitchToTextPostScreen();
