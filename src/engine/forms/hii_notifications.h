// Forms packages that drivers add, replace or remove while setup runs. The database reports them from inside the
// driver's call, so they are only queued; each pass of the message loop prunes the queue and then drains it.
#pragma once

#include "platform/uefi/base.h"

EFI_STATUS RegisterHiiNotifications();
// Also discards what is queued.
void UnregisterHiiNotifications();

bool HiiNotificationsPending();
// Prunes the queue to the net change of each package list.
void ProcessHiiNotifications();
// Applies the queued changes, oldest first.
void DrainHiiNotifications();
void DiscardHiiNotifications();
