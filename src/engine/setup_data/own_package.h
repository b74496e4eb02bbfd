// The driver's own HII package list, which holds its strings and pictures.
#pragma once

#include "platform/uefi/hii_database.h"

// Null when it could not be registered. Owned by the module entry, which registers and removes it; it stays here
// because the external post UI holds its address.
inline EFI_HII_HANDLE SetupHiiHandle = nullptr;
