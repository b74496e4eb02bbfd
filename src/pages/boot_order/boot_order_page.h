// The page on which the options of BootOrder are put into another order. Leaving it writes that order to NVRAM.
#pragma once

void OpenBootOrderPage();
