// The state that the power-on screen, its keys, the flow and the front end share. Post.status is declared by the
// engine, which reads it too; the engine reaches SetupRequested through PostLayer.
#pragma once

#include <cstdint>

#include "engine/support/post_status.h"
#include "platform/uefi/post_flow.h"
#include "post/layer_functions.h"

// 1 in the variable EnterZyUpdate opens setup, on the update utility, until that clears it.
inline constexpr EFI_GUID EnterZyUpdateGuid = Guid("96569704-FCF8-4D11-9972-95C0E1FF65B7");

// Whether the flow is to open setup next: the keys, the board and the front end ask for it here.
extern bool SetupRequested;
// Clear while setup runs, when post messages are refused.
inline bool PostScreenActive = true;
// Non-zero while the graphical logo is shown in place of the text screen.
inline uint8_t QuietBootFlag = 0;
// The BootFlow value that the post keys ask for. It reaches the variable only while that holds no other request.
inline uint32_t PendingBootFlow = BOOT_FLOW_NORMAL;
// The boot flow forbids booting: setup opens again whenever it is left.
inline bool StayInSetupFlag = false;

inline bool HasPostRequest() { return SetupRequested || PendingBootFlow != BOOT_FLOW_NORMAL; }
