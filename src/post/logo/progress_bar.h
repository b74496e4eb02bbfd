// The progress bar that the platform can show under the graphical logo.
#pragma once

#include <cstddef>

#include "platform/uefi/base.h"

// Draws nothing until the first step. EFI_INVALID_PARAMETER for a bar of no steps.
EFI_STATUS StartLogoProgressBar(size_t x, size_t y, size_t width, size_t height, size_t steps);
// Advances and draws the bar. EFI_UNSUPPORTED when none was started.
EFI_STATUS DrawProgressBar();

// Steps are counted from the start, but drawn only once the logo is up and this was called.
void MakeProgressBarVisible();
bool IsProgressBarStarted();
