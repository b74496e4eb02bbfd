// The panel that points to the FAQ. It lies over the page while its button is under the pointer, or after a click.
#pragma once

#include "pages/menu/menu_node.h"

// `place` is where the panel lies: above the button's bar, over the column of the page that it may cover.
void AttachFaqPanel(MenuNode& button, const Box& place);
