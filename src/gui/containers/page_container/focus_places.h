// Finds where the focus goes on a page that is not one row or one column.
#pragma once

#include "gui/core/element.h"

// What an arrow (NAV_LEFT and so on) leads to: the nearest widget in view on that side. NAV_TAB goes round all of them.
// Null when there is none.
CElement* FindFocusByPlace(CElement& page, const CElement* from, Notification code);
