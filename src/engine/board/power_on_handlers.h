// The board's hook handlers of the power-on screen. One whose protocol is missing does nothing.
#pragma once

#include "platform/uefi/base.h"

EFI_STATUS BoardPostKeyCall();
// Asks for setup when an earlier boot phase did.
void EnterSetupFromHobFlag();
// Carries out the reset that another driver has left for when the logo is up.
void ResetIfPending();
// Signals ConsoleInReadyGroupGuid now, or when a console input arrives.
void SignalConInReadyGroup();
