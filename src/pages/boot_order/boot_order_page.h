// The page on which the options of BootOrder are put into another order. Leaving it writes that order to NVRAM.
#pragma once

// Leaving it writes the order and goes `back`.
void OpenBootOrderPage(void (*back)());
