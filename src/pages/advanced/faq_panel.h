// The panel that points to the FAQ. It lies over the page while its button is under the pointer, or after a click.
#pragma once

#include "pages/menu/menu_node.h"

void AttachFaqPanel(MenuNode& button);
