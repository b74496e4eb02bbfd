// Giving back what a run of setup built.
#pragma once

#include "platform/uefi/base.h"

// Closes the forms, frees the variable cache and the parsed pages, and resets the text console. It may run any number
// of times; the next user builds those again. Returns `status`.
EFI_STATUS SetupCleanup(EFI_STATUS status);
