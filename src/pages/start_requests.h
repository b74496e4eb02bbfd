// A feature that needs a reset half way leaves a variable behind, which brings the next start back into setup.
#pragma once

#include "platform/uefi/base.h"

inline constexpr EFI_GUID SecureEraseGuid = Guid("97FF3BFE-6AB4-47A6-B664-E1596C181E78");

// Whether a wizard or an update is to go on after a reset.
bool IsStartModeRequested();
// Whether a secure erase is to go on after a reset.
bool IsSecureEraseRequested();
