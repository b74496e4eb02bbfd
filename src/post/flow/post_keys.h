// The hot keys of the power-on screen. Polling only records requests, in the session's setupRequested and
// pendingBootFlow; the flow acts on them.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "platform/uefi/base.h"
#include "post/flow/boot_flow.h"

struct KeyCodeData;

// The default of HOOK_CHECK_POST_KEYS; its arguments are a timer notification's, and unused.
EFI_STATUS PollPostKeys(EFI_EVENT event, void* context);
// Polls twice a second until StopPostKeyTimer.
void StartPostKeyTimer();
// A handler of HOOK_INIT_POST_STATE.
EFI_STATUS InstallPostKeyStatusProtocol();
void UninstallPostKeyStatusProtocol();
// The platform's PostStateDataProtocol record, which the status protocol's installation finds; null without one.
const uint8_t* PostStateData();

// The boot option whose hot key was pressed.
std::optional<uint16_t> HotKeyOption();

// A board's own post key: it claims a key by returning what BOOT_FLOW_KEY_CALLBACK is to do, else null.
using PostKeyCallback = BootFlowCallback (*)(char16_t character, uint16_t scanCode, uint32_t shiftState);
bool ClaimKeyForCallback(const KeyCodeData& key, std::span<const PostKeyCallback> callbacks);
