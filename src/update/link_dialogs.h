// The dialogs in which a PPPoE login or fixed addresses are entered. Both return at once; the settings are up to date
// when a handler runs, and must outlive the dialog.
#pragma once

#include "update/update_link.h"

void ShowPppoeDialog(LinkSettings& settings, void (*onConnect)(), void (*onBack)());
void ShowFixedIpDialog(LinkSettings& settings, void (*onConnect)(), void (*onBack)());
