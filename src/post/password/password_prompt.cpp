// The power-on password prompt: checks what is typed against both passwords, and decides the access level.
#include <algorithm>
#include <cstring>

#include "engine/hii/hii_strings.h"
#include "engine/interfaces/hooks.h"
#include "engine/support/events.h"
#include "engine/support/nvram.h"
#include "engine/support/status_code.h"
#include "platform/scope_exit.h"
#include "post/keys/key_reader.h"
#include "post/layer_functions.h"
#include "post/password/password_screen.h"
#include "post/text/text_metrics.h"
#include "post/text/text_screen.h"
#include "post/text/text_values.h"
#include "strings/post_dialogs.h"

namespace {

constexpr EFI_GUID SystemAccessGuid = Guid("E770BB69-BCB4-4D04-9E97-23FF9456FEAC");
constexpr EFI_GUID PostPasswordEntrySignalGuid = Guid("073E7E01-2611-4E85-B896-A3B6767CBA00");
constexpr EFI_GUID PostPasswordFailedSignalGuid = Guid("D69240C0-DD40-4F2D-9863-4848DA6E615F");
constexpr EFI_GUID PostPasswordLevel2SignalGuid = Guid("541D5A75-95EE-43C7-9E5D-2394DC486249");
constexpr EFI_GUID PostPasswordLevel1SignalGuid = Guid("AB1404CA-4801-4208-98BF-30D521DAD4D3");
constexpr EFI_GUID PostPasswordDoneSignalGuid = Guid("B9B038B0-E2B6-4AAB-9435-4165ECFED032");

constexpr uint32_t CODE_PASSWORD_PROMPT = 0x03051006;
constexpr uint32_t CODE_PASSWORD_FAILED = 0x03051001;

// The level that the typed text earns. A field may hold its password encoded or in plain upper case.
Access CheckTypedPassword(TypedPassword& typed) {
  const auto record = LoadPasswordVariable();
  if (!record) return ACCESS_NONE;

  TypedPassword encoded = typed;
  const ScopeExit wipe([&] { WipeMemory(encoded.data(), sizeof encoded); });
  EncodePasswordHook(encoded.data(), PASSWORD_FIELD_SIZE);
  UpperCaseString(typed);
  const auto matches = [&](const auto& field) {
    return std::memcmp(field.data(), typed.data(), field.size()) == 0 ||
           std::memcmp(field.data(), encoded.data(), field.size()) == 0;
  };

  const uint32_t state = GetPasswordState();
  const bool hasSecond = (state & SECOND_PASSWORD_SET) != 0;
  if (hasSecond && matches(record->second)) return ACCESS_FULL;
  if ((state & FIRST_PASSWORD_SET) && matches(record->first)) return hasSecond ? ACCESS_RESTRICTED : ACCESS_FULL;
  return ACCESS_NONE;
}

Access RunAttempts(uint64_t& attemptsLeft, const PasswordField& field) {
  TypedPassword typed;
  const ScopeExit wipe([&] { WipeMemory(typed.data(), sizeof typed); });
  while (attemptsLeft != 0) {
    if (ReadPasswordKeys(typed, field) == EFI_ABORTED) continue;
    if (const Access level = CheckTypedPassword(typed); level != ACCESS_NONE) return level;
    ShowInvalidPassword(field, attemptsLeft > 1 ? AfterNotice::WaitForEnter : AfterNotice::GoOn);
    --attemptsLeft;
  }
  return ACCESS_NONE;
}

}  // namespace

void SetAccessLevel(Access level) {
  Security().accessLevel = level;
  if (level == ACCESS_NONE) return;
  const uint8_t restricted = level == ACCESS_RESTRICTED;
  WriteNvram(u"SystemAccess", SystemAccessGuid, EFI_VARIABLE_BOOTSERVICE_ACCESS, BytesOf(restricted));
}

Access PromptPostPassword(uint64_t& attemptsLeft) {
  SignalProtocolGuid(PostPasswordEntrySignalGuid);
  LibReportStatusCode(EFI_PROGRESS_CODE, CODE_PASSWORD_PROMPT);
  // A request for setup that was typed before the prompt must not be lost with the rest of the key buffer.
  CheckPostKeysHook();
  ResetConsoleInput();

  const SavedTextScreen saved = SaveTextScreen();
  const size_t fieldWidth = std::max(PASSWORD_LENGTH, GetStringDisplayWidth(GetHiiString(STR_INVALID_PASSWORD)));
  const PasswordField field = DrawPasswordPrompt(STR_ENTER_PASSWORD, fieldWidth);

  const Access level = RunAttempts(attemptsLeft, field);
  if (level == ACCESS_NONE) {
    SignalProtocolGuid(PostPasswordFailedSignalGuid);
    LibReportStatusCode(EFI_ERROR_CODE | EFI_ERROR_MAJOR, CODE_PASSWORD_FAILED);
    ShowInvalidPassword(field, AfterNotice::GoOn);
  } else {
    ClearTextScreen();
    FlushTextScreen();
    SetAccessLevel(level);
    SignalProtocolGuid(level == ACCESS_FULL ? PostPasswordLevel2SignalGuid : PostPasswordLevel1SignalGuid);
  }
  SignalProtocolGuid(PostPasswordDoneSignalGuid);
  RestoreDrawBuffer(saved);
  return level;
}
