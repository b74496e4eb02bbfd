// The start of the power-on screen, with the small logo above its text, and the switch to text that other drivers ask
// for.
#pragma once

#include <cstdint>

#include "platform/uefi/base.h"
#include "platform/uefi/graphics_output.h"

// Chooses the text layout, asks for the password, draws the logo and starts polling the post keys.
void InitPostScreen();
bool IsPostScreenStarted();
// Starts the text screen: the small logo, with the post messages below it.
void DrawOemLogo();
// Blacks the screen out, and tells the operating system that the logo is gone.
void EraseGraphicalLogo();

EFI_STATUS EFIAPI SwitchToTextPostScreen();
