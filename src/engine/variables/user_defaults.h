// The user defaults: a snapshot of all settings, kept in one NVRAM variable.
#pragma once

#include "platform/uefi/base.h"

EFI_STATUS TakeVariableSnapshot();
// Copies the snapshot into the cache. EFI_NOT_FOUND, with nothing changed, when there is none or it is malformed.
EFI_STATUS RestoreVariableSnapshot();
