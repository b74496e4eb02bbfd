// The power-on flow: the wait for the post keys, setup when it is asked for, and the boot attempts.
#pragma once

#include "platform/uefi/base.h"

// Owns the machine until an option boots. Returns only from a nested call, which runs setup once, and under
// BOOT_FLOW_FIRST_OPTION_ONLY.
EFI_STATUS EFIAPI RunPostFlow();

// The default of HOOK_BEFORE_EFI_BOOT.
void CancelPostWaitTimer();
