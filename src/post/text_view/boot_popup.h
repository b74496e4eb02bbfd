// The text-mode boot menu, which is the default of HOOK_SHOW_BOOT_POPUP.
#pragma once

#include "platform/uefi/base.h"

// Lets the user pick the boot manager's selected device from its device entries, whose long names it shortens. Escape
// picks device 0.
EFI_STATUS ShowBbsPopupMenu();
