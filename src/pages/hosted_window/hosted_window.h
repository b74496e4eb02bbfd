// Hosts the platform's drawing client in a window of the setup screen, and shares the pointer between the two. The
// edit boxes use it as their on-screen keyboard.
#pragma once

#include "platform/uefi/base.h"

// Becomes the edit boxes' input panel until the front end ends. The client is not looked for before it is wanted.
void OfferInputPanel();

// Finds the client, gives it its interfaces and makes its window, as far as that is still to do.
EFI_STATUS StartGopClient();
// Brings the window up until it is toggled again, or takes it down.
EFI_STATUS ToggleGopClientWindow();
// Takes down a window that an edit box brought up.
void StopGopClient();

// Keeps the window above the page that has just been shown, or puts it away for as long as a page that hides it (a
// dialog) is shown.
void PlaceClientWindowOver(bool pageHidesWindow);
