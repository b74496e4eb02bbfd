// Every bound widget reports here, and the event goes on to the handler that its item has for it.
#pragma once

#include "pages/menu/menu_item.h"

// Cleared while a date or time editor is open, so that the clock's ticking does not overwrite the edit.
inline bool RefreshTickEnabled = true;

void OnNodeWidgetEvent(MenuItem& item, const WidgetEvent& event);
