// The ACPI Boot Graphics Resource Table, through which the operating system keeps showing the logo while it starts.
#pragma once

#include <cstdint>

#include "platform/pool.h"
#include "platform/uefi/base.h"

// A 24-bit BMP of the screen within LogoBounds; empty when there is no logo or no memory.
PoolBuffer CaptureLogoToBmp();

// Publishes the picture, which then stays allocated for the operating system. On failure an earlier table stays.
void BuildBgrtTable(PoolBuffer bmp, uint32_t x, uint32_t y, bool displayed);
// Tells the operating system that the logo is no longer on the screen.
void InvalidateBgrtStatus();
void RemoveBgrtTable();
