// The driver's SetupServicesProtocol.
#pragma once

#include "platform/bytes.h"
#include "platform/uefi/setup_services.h"

// The graphical edit box sets a bit while it forwards that key as a commit.
constexpr uint64_t EDIT_KEY_PLUS = 0x01;
constexpr uint64_t EDIT_KEY_MINUS = 0x02;
inline uint64_t EditKeyState = 0;

// Handler of HOOK_ENTER_SETUP. The protocol stays installed when setup ends; its members that need the variable
// cache then answer EFI_NOT_READY.
EFI_STATUS InstallSetupServicesProtocol();
