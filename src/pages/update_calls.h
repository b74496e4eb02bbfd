// What the pages need of the firmware update, which defines it.
#pragma once

#include "platform/uefi/base.h"

// Makes ZY Flash the active page until the user leaves it. Gives the status of clearing the variable EnterZyUpdate.
EFI_STATUS EnterZyFlash();
