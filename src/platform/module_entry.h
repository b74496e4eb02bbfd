// The entry that every image defines. In firmware the runtime calls it, with the service tables stored and the static
// constructors run.
#pragma once

#include "platform/uefi/system_table.h"

extern "C" EFI_STATUS EFIAPI ModuleEntryPoint(EFI_HANDLE image, EFI_SYSTEM_TABLE* systemTable);
