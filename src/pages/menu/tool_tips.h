// The tooltips of buttons.
#pragma once

#include "pages/menu/menu_node.h"

// Shows the string while the pointer is over the button. Call it before the widget is made.
void AttachToolTip(MenuNode& button, uint16_t textId);
// Below the element, and moved as far as needed to stay on the screen.
void ShowToolTip(std::u16string_view text, const CElement& below);
void ShowToolTipAt(std::u16string_view text, int x, int y);
void HideToolTip();
