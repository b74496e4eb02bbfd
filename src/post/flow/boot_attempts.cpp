#include "post/flow/boot_attempts.h"

#include <algorithm>

#include "engine/hii/hii_strings.h"
#include "engine/interfaces/hooks.h"
#include "engine/support/events.h"
#include "engine/support/nvram.h"
#include "platform/firmware.h"
#include "post/boot/launch.h"
#include "post/boot/legacy_boot.h"
#include "post/boot/legacy_groups.h"
#include "post/flow/boot_flow.h"
#include "post/flow/post_state.h"
#include "post/post_session.h"
#include "post/text/text_screen.h"
#include "strings/boot.h"

namespace {

constexpr UINTN RETRY_PAUSE_MICROSECONDS = 100'000;

bool IsFirstOptionOnly() { return CurrentPost().pendingBootFlow == BOOT_FLOW_FIRST_OPTION_ONLY; }

std::optional<uint16_t> ReadBootNext() {
  const PoolBuffer next = GetVariableAlloc(u"BootNext", EFI_GLOBAL_VARIABLE);
  if (next.size() != sizeof(uint16_t)) return std::nullopt;
  return ReadAt<uint16_t>(next, 0);
}

// The order is normalised with the inactive options last, so the first of them ends it.
std::vector<uint16_t> LeadingActiveOptions() {
  std::vector<uint16_t> order = ReadBootOrder();
  std::erase_if(order, [](uint16_t number) { return !FindBootOption(number); });
  order.erase(std::ranges::find_if(order, [](uint16_t number) { return !FindBootOption(number)->IsActive(); }),
              order.end());
  return order;
}

bool CanAttempt(uint16_t number) {
  const BootOption* option = FindBootOption(number);
  if (!option || !option->IsActive()) return false;
  // No groups are built for the first option alone: the platform boots it by its own means.
  if (!option->IsLegacy() || IsFirstOptionOnly()) return true;
  const auto group = GetStoredLegacyGroup(*option);
  return group && (group->entries.front() & BBS_DISABLED_DEVICE) == 0;
}

std::optional<EFI_STATUS> TryOptions(std::span<const uint16_t> order, bool& hasReturned) {
  for (; !order.empty(); order = order.subspan(1)) {
    if (!CanAttempt(order.front())) continue;
    const EFI_STATUS status = BootOptionWithBootCurrent(order.front(), order);
    if (!std::exchange(hasReturned, true)) SignalProtocolGuid(BootReturnSignalGuid);
    if (IsFirstOptionOnly()) return status;
  }
  return std::nullopt;
}

void ReportNoOptionAndWait() {
  // While the logo is up, the console shows no text.
  SwitchConsoleToText();
  if (auto* output = SystemTable()->ConOut) output->OutputString(output, GetHiiString(STR_NO_BOOT_OPTION).c_str());
  EFI_SIMPLE_TEXT_INPUT_PROTOCOL* input = SystemTable()->ConIn;
  UINTN index = 0;
  if (!input || IsError(BootServices()->WaitForEvent(1, &input->WaitForKey, &index))) PauseBeforeRetry();
}

}  // namespace

std::optional<EFI_STATUS> AttemptBoot() {
  if (const std::optional<uint16_t> next = ReadBootNext()) {
    // A fast boot has not loaded that option. The request stays for the full boot that the platform makes next.
    if (IsFirstOptionOnly()) return EFI_UNSUPPORTED;
    // Deleted before it is tried, so that an option that hangs the machine does so only once.
    DeleteNvram(u"BootNext", EFI_GLOBAL_VARIABLE);
    BootOptionWithBootCurrent(*next);
  }

  const std::vector<uint16_t> order = LeadingActiveOptions();
  const bool hasOption = std::ranges::any_of(order, CanAttempt);
  bool hasReturned = false;
  for (;;) {
    if (const auto status = TryOptions(order, hasReturned)) return status;
    if (ProcessBootFlowFallback() != EFI_NOT_STARTED) break;
    // A request that has been served would keep the poll from reading the setup key.
    CurrentPost().pendingBootFlow = BOOT_FLOW_NORMAL;
    hasOption ? PauseBeforeRetry() : ReportNoOptionAndWait();
    CheckPostKeysHook();
    if (CurrentPost().setupRequested) return std::nullopt;
  }

  if (Security().accessLevel == ACCESS_RESTRICTED) {
    LegacyBoot(nullptr);
  } else {
    CurrentPost().setupRequested = true;
  }
  return std::nullopt;
}

void PauseBeforeRetry() { BootServices()->Stall(RETRY_PAUSE_MICROSECONDS); }
