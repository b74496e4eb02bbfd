// The board's hook handlers around a boot: its own calls, and what older operating systems look for in low memory.
#pragma once

#include "platform/uefi/base.h"

EFI_STATUS BoardBeforeEfiBootCall();
EFI_STATUS BoardAfterEfiBootCall();
// Publishes the address of the ACPI root pointer in "RsdpAddr" when the settings ask for it.
EFI_STATUS StoreRsdpAddress();
// Has the ACPI and SMBIOS entry points copied into the legacy BIOS region, unless "Exitflag" exists.
EFI_STATUS SaveAcpiExitFlag();
// Erases that copy of the ACPI root pointer, since the compatibility module brings its own.
void ClearRegionBeforeLegacyBoot();
