// Every bound widget reports here, and the event goes on to the handler that its item has for it.
#pragma once

#include "pages/menu/menu_item.h"

void OnNodeWidgetEvent(MenuItem& item, const WidgetEvent& event);
