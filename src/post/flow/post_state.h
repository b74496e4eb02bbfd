// The state that the power-on screen, its keys, the flow and the front end share. PostStatus and SetupRequested are
// declared by the engine, which reads them too.
#pragma once

#include <cstdint>

#include "engine/post_calls.h"
#include "engine/post_status.h"
#include "platform/uefi/post_flow.h"

// Clear while setup runs, when post messages are refused.
inline bool PostScreenActive = true;
// Non-zero while the graphical logo is shown in place of the text screen.
inline uint8_t QuietBootFlag = 0;
// The BootFlow value that the post keys ask for. It reaches the variable only while that holds no other request.
inline uint32_t PendingBootFlow = BOOT_FLOW_NORMAL;
// The boot flow forbids booting: setup opens again whenever it is left.
inline bool StayInSetupFlag = false;
