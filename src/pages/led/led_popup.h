// The popup that switches the board's functional LEDs and its lighting.
#pragma once

#include "pages/menu/menu_node.h"

// Gives a page's LED button its tooltip and its popup. Call it before the widget is made.
void AttachLedPopup(MenuNode& button);
// F4: opens the popup under the shown page's LED button, if it has one.
void OnLedKey();
