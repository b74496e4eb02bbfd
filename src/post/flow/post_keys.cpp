#include "post/flow/post_keys.h"

#include <algorithm>
#include <array>

#include "engine/hii/hii_strings.h"
#include "engine/interfaces/hooks.h"
#include "engine/support/events.h"
#include "platform/firmware.h"
#include "platform/uefi/key_code_input.h"
#include "post/boot/boot_hot_keys.h"
#include "post/boot/boot_manager.h"
#include "post/flow/post_messages.h"
#include "post/flow/post_screen.h"
#include "post/flow/post_state.h"
#include "post/keys/key_actions.h"
#include "post/keys/key_reader.h"
#include "post/logo/post_logo.h"
#include "post/post_session.h"
#include "strings/boot.h"

namespace {

constexpr uint64_t POLL_PERIOD = 500 * TIMER_UNITS_PER_MS;
constexpr uint32_t NO_MODIFIER = 0;

// A board lists its own post keys here.
constexpr std::array<PostKeyCallback, 0> KEY_CALLBACKS = {};

EFI_EVENT postKeyTimer = nullptr;
EFI_HANDLE keyStatusHandle = nullptr;
std::optional<uint16_t> hotKeyOption;
bool bootMenuAnnounced = false;
const uint8_t* postStateData = nullptr;

bool IsSetupKey(const KeyCodeData& key) {
  return MatchKey(key, SCAN_DELETE, 0, NO_MODIFIER) || MatchKey(key, SCAN_F2, 0, NO_MODIFIER) ||
         MatchKey(key, SCAN_NULL, u'.', NO_MODIFIER);
}

const BootHotKey* FindBootHotKey(const KeyCodeData& key) {
  const auto found = std::ranges::find_if(CurrentBootManager().hotKeys, [&](const BootHotKey& hotKey) {
    return MatchKey(key, hotKey.scanCode, hotKey.character, hotKey.shiftState);
  });
  return found == CurrentBootManager().hotKeys.end() ? nullptr : &*found;
}

void RevealTextScreen() {
  CurrentPost().quietBoot = 0;
  EraseGraphicalLogo();
  BeforeLogoRedrawHook();
  DrawOemLogo();
}

void HandlePostKey(const KeyCodeData& key) {
  if (IsSetupKey(key)) {
    CurrentPost().setupRequested = true;
  } else if (MatchKey(key, SCAN_F8, 0, NO_MODIFIER)) {
    if (!std::exchange(bootMenuAnnounced, true)) ShowPostMessage(GetHiiString(STR_ENTERING_BOOT_MENU).c_str());
    CurrentPost().pendingBootFlow = BOOT_FLOW_BOOT_MENU;
  } else if (const BootHotKey* hotKey = FindBootHotKey(key)) {
    CurrentPost().pendingBootFlow = BOOT_FLOW_HOTKEY_BOOT;
    hotKeyOption = hotKey->optionNumber;
  } else if (ClaimKeyForCallback(key, KEY_CALLBACKS)) {
    CurrentPost().pendingBootFlow = BOOT_FLOW_KEY_CALLBACK;
  } else if (key.character == CHAR_TAB && key.scanCode == SCAN_NULL && CurrentPost().quietBoot) {
    RevealTextScreen();
  }
}

EFI_STATUS EFIAPI GetPostKeyRequest(uint8_t* setupRequested, uint32_t* pendingBootFlow) {
  if (!setupRequested || !pendingBootFlow) return EFI_INVALID_PARAMETER;
  CheckPostKeysHook();
  *setupRequested = CurrentPost().setupRequested;
  *pendingBootFlow = CurrentPost().pendingBootFlow;
  return HasPostRequest() ? EFI_SUCCESS : EFI_NOT_READY;
}

EFI_STATUS EFIAPI StopTimerForDriver() { return StopPostKeyTimer(); }
void EFIAPI DoNothing() {}

PostKeyStatusProtocol keyStatus = {GetPostKeyRequest, StopTimerForDriver, DoNothing};

}  // namespace

const uint8_t* PostStateData() { return postStateData; }

EFI_STATUS PollPostKeys(EFI_EVENT, void*) {
  KeyCodeInputProtocol* input = ConsoleKeyInput();
  if (!input) return EFI_UNSUPPORTED;
  if (!SystemTable()->ConIn || HasPostRequest()) return EFI_SUCCESS;
  for (;;) {
    KeyCodeData key = {};
    // Users hammer these keys: only the first of a burst counts.
    if (const EFI_STATUS status = ReadFirstKeyOfBurst(*input, key); IsError(status)) return status;
    HandlePostKey(key);
  }
}

void StartPostKeyTimer() {
  if (postKeyTimer) return;
  CreateTimerEvent(&postKeyTimer, CheckPostKeysHook, nullptr, TimerPeriodic, POLL_PERIOD);
  if (postKeyTimer) BootServices()->SignalEvent(postKeyTimer);
}

EFI_STATUS StopPostKeyTimer() {
  CloseTimerEvent(&postKeyTimer);
  return EFI_SUCCESS;
}

EFI_STATUS InstallPostKeyStatusProtocol() {
  InstallProtocol(keyStatusHandle, &keyStatus);
  postStateData = LocateProtocol<uint8_t>(PostStateDataProtocolGuid);
  return postStateData ? EFI_SUCCESS : EFI_NOT_FOUND;
}

void UninstallPostKeyStatusProtocol() {
  if (keyStatusHandle) UninstallProtocol(std::exchange(keyStatusHandle, nullptr), &keyStatus);
}

std::optional<uint16_t> HotKeyOption() { return hotKeyOption; }

bool ClaimKeyForCallback(const KeyCodeData& key, std::span<const PostKeyCallback> callbacks) {
  for (const PostKeyCallback callback : callbacks) {
    const BootFlowCallback action = callback(key.character, key.scanCode, key.shiftState);
    if (!action) continue;
    FindBootFlowEntry(BOOT_FLOW_KEY_CALLBACK)->callback = action;
    return true;
  }
  return false;
}
