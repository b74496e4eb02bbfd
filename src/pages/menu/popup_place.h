// Where a popup opens: under the button that asked for it.
#pragma once

#include "pages/menu/menu_node.h"

// Places a popup's root under a button, as far left as it must be to stay on the screen.
void PlaceBelow(MenuNode& popup, const MenuNode& button);
