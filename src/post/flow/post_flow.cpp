#include "post/flow/post_flow.h"

#include "engine/browser/form_browser.h"
#include "engine/forms/defaults.h"
#include "engine/hii/callback_context.h"
#include "engine/hii/language.h"
#include "engine/interfaces/hooks.h"
#include "engine/interfaces/links.h"
#include "engine/interfaces/setup_pages.h"
#include "engine/setup_cleanup.h"
#include "engine/support/events.h"
#include "engine/support/nvram.h"
#include "engine/support/print.h"
#include "platform/firmware.h"
#include "platform/hardware.h"
#include "platform/scope_exit.h"
#include "post/boot/boot_options.h"
#include "post/flow/boot_attempts.h"
#include "post/flow/boot_flow.h"
#include "post/flow/platform_check.h"
#include "post/flow/post_state.h"
#include "post/keys/key_reader.h"
#include "post/post_pages.h"
#include "post/post_session.h"

namespace {

constexpr uint16_t DEFAULT_TIMEOUT_SECONDS = 10;
constexpr uint16_t ENDLESS_TIMEOUT = 0xFFFF;
// Waits count in tenths of a second.
constexpr uint32_t ENDLESS_WAIT = 0xFFFF, LONGEST_WAIT = 0xFFFE;
constexpr uint16_t LONGEST_TIMEOUT_SECONDS = LONGEST_WAIT / 10;
constexpr uint64_t TENTH_OF_A_SECOND = TIMER_UNITS_PER_SECOND / 10;
constexpr UINTN MICROSECONDS_PER_SECOND = 1'000'000, POLL_MICROSECONDS = 1000;

EFI_EVENT postWaitTimer = nullptr;

// A fast boot does not wait, so a key that is still in the keyboard controller needs time to come through.
void AwaitHeldKey() {
  constexpr uint16_t KEYBOARD_STATUS_PORT = 0x64, POST_CODE_PORT = 0x80;
  constexpr uint8_t BYTE_WAITING = 0x01;
  if (CurrentPost().setupRequested || ReadBootFlow() != BOOT_FLOW_FIRST_OPTION_ONLY) return;
  if (!(IoRead8(KEYBOARD_STATUS_PORT) & BYTE_WAITING)) return;
  EFI_EVENT poll = nullptr;
  CreateTimerEvent(&poll, CheckPostKeysHook, nullptr, TimerPeriodic, TENTH_OF_A_SECOND);
  IoWrite8(POST_CODE_PORT, IoRead8(KEYBOARD_STATUS_PORT));
  BootServices()->Stall(MICROSECONDS_PER_SECOND);
  CheckPostKeysHook();
  CloseTimerEvent(&poll);
}

void BeginFlow() {
  if (CurrentPost().pages->IsStartModeRequested()) CurrentPost().pendingBootFlow = BOOT_FLOW_START_MODE;
  FirstPostFlowHook();
  EnsurePostScreen();
  if (Settings().cache.empty()) LoadVariableCache();
  StopPostKeyTimer();
  AwaitHeldKey();
  SwitchTpl(TPL_APPLICATION);
  LoadBootOptions();
  InitPlatformLanguage();
  Links.pages->UpdateSetupTitleStrings();
  Post.status = POST_STATUS_WAITING;
}

uint32_t ReadWait() {
  const PoolBuffer stored = ReadVariableByIndex(VARIABLE_TIMEOUT);
  uint16_t seconds = ReadAt<uint16_t>(stored, 0);
  if (stored.size() < sizeof(seconds)) {
    seconds = DEFAULT_TIMEOUT_SECONDS;
    WriteVariableByIndex(VARIABLE_TIMEOUT, BytesOf(seconds));
  }
  if (seconds == ENDLESS_TIMEOUT) return ENDLESS_WAIT;
  return seconds >= LONGEST_TIMEOUT_SECONDS ? LONGEST_WAIT : seconds * 10;
}

// A request from before the wait yields to one that is stored already. False when it rules out a fast boot.
bool StoreEarlyRequest() {
  if (!HasPostRequest()) return true;
  const uint32_t stored = ReadBootFlow();
  if (stored == BOOT_FLOW_FIRST_OPTION_ONLY &&
      (CurrentPost().pendingBootFlow != stored || CurrentPost().setupRequested))
    return false;
  if (stored == BOOT_FLOW_NORMAL) {
    WriteBootFlow(CurrentPost().pendingBootFlow);
  } else {
    CurrentPost().pendingBootFlow = BOOT_FLOW_NORMAL;
  }
  return true;
}

void WaitForRequest(uint32_t wait) {
  volatile bool over = wait == 0;
  if (wait != 0 && wait != ENDLESS_WAIT) {
    over = IsError(CreateTimerEvent(&postWaitTimer, SetFlagNotify, const_cast<bool*>(&over), TimerRelative,
                                    wait * TENTH_OF_A_SECOND));
  }
  SignalProtocolGuid(PostWaitStartSignalGuid);
  while (!over && !HasPostRequest()) {
    CheckPostKeysHook();
    PostWaitIdleHook();
    BootServices()->Stall(POLL_MICROSECONDS);
  }
  SignalProtocolGuid(PostWaitEndSignalGuid);
  CancelPostWaitTimer();
}

// False when the platform has to start over without its fast boot.
bool RunPostWait() {
  uint32_t wait = ReadWait();
  CheckPostKeysHook();
  if (!StoreEarlyRequest()) return false;
  SignalProtocolGuid(PostBeforeWaitSignalGuid);
  RunPlatformPostCheck();
  if (CurrentPost().pages->IsSecureEraseRequested()) CurrentPost().setupRequested = true;

  const EFI_STATUS status = ProcessBootFlow();
  CurrentPost().stayInSetup = status == EFI_UNSUPPORTED;
  if (CurrentPost().stayInSetup) wait = ENDLESS_WAIT;
  if (status == EFI_NOT_STARTED) wait = 0;
  if (CurrentPost().pendingBootFlow != BOOT_FLOW_FIRST_OPTION_ONLY) {
    CurrentPost().pendingBootFlow = BOOT_FLOW_NORMAL;
  } else if (Security().accessLevel == ACCESS_NONE && (GetPasswordState() & FIRST_PASSWORD_SET)) {
    return false;
  }

  WaitForRequest(wait);
  if (!CurrentPost().stayInSetup && CurrentPost().pendingBootFlow != BOOT_FLOW_NORMAL) {
    WriteBootFlow(CurrentPost().pendingBootFlow);
    ProcessBootFlow();
  }
  return true;
}

EFI_STATUS RunSetupIfWanted() {
  const bool updatePending = ReadNvramValue<uint8_t>(u"EnterZyUpdate", EnterZyUpdateGuid) == 1;
  CurrentPost().setupRequested =
      (CurrentPost().setupRequested || updatePending) && Security().accessLevel != ACCESS_RESTRICTED;
  if (!CurrentPost().setupRequested) return EFI_SUCCESS;

  const ScopedValue noMessages(CurrentPost().screenActive, false);
  const ScopedValue inSetup(Browsing().inSetup, true);
  if (Post.status != POST_STATUS_BOOT_MENU) Post.status = POST_STATUS_SETUP;
  ResetConsoleInput();
  DebugPrint("Entering setup\n");
  const EFI_STATUS status = Links.pages->RunGraphicalSetup();
  CurrentPost().setupRequested = false;
  return status;
}

// The operating system and other drivers expect a full record, which only preparing setup writes.
void EnsurePasswordRecord() {
  if (ReadVariableByIndex(VARIABLE_PASSWORDS).size() < sizeof(PasswordRecord)) SetupCleanup(PrepareSetupData());
}

EFI_STATUS RunUntilBooted() {
  for (;; PauseBeforeRetry()) {
    RunSetupIfWanted();
    if (CurrentPost().stayInSetup) {
      CurrentPost().setupRequested = true;
      continue;
    }
    RestoreDeletedOptions();
    EnsurePasswordRecord();
    Post.status = POST_STATUS_BOOTING;
    ContinueBootHook();
    if (const std::optional<EFI_STATUS> status = AttemptBoot()) return *status;
  }
}

}  // namespace

EFI_STATUS EFIAPI RunPostFlow() {
  if (++Post.flowNesting > 1) {
    CurrentPost().setupRequested = true;
    const EFI_STATUS status = RunSetupIfWanted();
    --Post.flowNesting;
    return status;
  }
  BeginFlow();
  const EFI_STATUS status = RunPostWait() ? RunUntilBooted() : EFI_UNSUPPORTED;
  ResetBootFlow();
  return status;
}

void CancelPostWaitTimer() { CloseTimerEvent(&postWaitTimer); }
