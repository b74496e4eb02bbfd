// A feature that needs a reset half way leaves a variable behind, which brings the next start back into setup.
#pragma once

#include "platform/uefi/base.h"

inline constexpr EFI_GUID SecureEraseGuid = Guid("97FF3BFE-6AB4-47A6-B664-E1596C181E78");

// Sets the power-on session's pendingBootFlow when a wizard or an update is to go on after a reset.
void CheckStartModeFlags();
// Sets SetupRequested when a secure erase is to go on after a reset.
void ReadSecureEraseRequest();
