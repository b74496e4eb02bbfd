// One round of trying to boot: BootNext, the options of BootOrder, and the boot flow's fallback.
#pragma once

#include <optional>

#include "platform/uefi/base.h"

// Gives a status when the flow is to return to the platform, as it does under BOOT_FLOW_FIRST_OPTION_ONLY. Otherwise
// nothing booted, and the session's setupRequested tells whether setup is next.
std::optional<EFI_STATUS> AttemptBoot();

// Keeps a loop in which nothing waits for the user from spinning.
void PauseBeforeRetry();
