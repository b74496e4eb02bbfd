// The page on which the options of BootOrder are put into another order. Leaving it writes that order to NVRAM.
#pragma once

// Then it goes `back`, to the page that opened it.
void OpenBootOrderPage(void (*back)());
