// F12: saves the screen as a BMP file on a USB drive. It works over any page or dialog, and returns to it.
#pragma once

void OnPrintScreenKey();
