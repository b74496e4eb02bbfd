// The driver's own HII package list, which holds its strings and pictures.
#pragma once

#include "platform/uefi/hii_database.h"

// Null when it could not be registered.
// Owned by the driver's entry, which registers the package list at start and removes it at unload; every layer reads
// it for the driver's own strings, and it stays here because the external post UI is given its address.
inline EFI_HII_HANDLE SetupHiiHandle = nullptr;
