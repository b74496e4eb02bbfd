// Questions with a refresh interval are read again, and their drivers called back, while their form is on screen.
#pragma once

#include "pages/rows/control_rows.h"

// Gives the item of a row's value its countdown, if the question has any.
void StartLiveRefresh(MenuItem& item, const Ref<ControlRow>& row);
// The same for a hardware reading beside a setting.
void StartReadingRefresh(MenuItem& item);
// One second has passed for the nodes of this subtree.
void TickControlRefresh(MenuNode& content);

// The user is working the pointer, which a slow reading would make stutter.
bool IsPointerBusy();
