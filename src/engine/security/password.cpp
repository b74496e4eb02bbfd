#include "engine/security/password.h"

#include <algorithm>

#include "engine/interfaces/hooks.h"
#include "engine/interfaces/links.h"
#include "engine/interfaces/post_layer.h"
#include "engine/security/external_ui.h"
#include "engine/setup_data/setup_data.h"
#include "engine/support/nvram.h"
#include "engine/support/strings.h"
#include "engine/variables/variable_cache.h"
#include "platform/build_settings.h"
#include "platform/byte_reader.h"
#include "platform/firmware.h"

namespace {

SecuritySession passwords;

constexpr uint64_t PASSWORD_ATTEMPTS = 3;
constexpr UINTN LOCK_POLL_MICROSECONDS = 50'000;

constexpr EFI_GUID CHECK_USER_PSW_GUID = Guid("EF08280A-BC68-491B-AB3B-592562DAE583");
// The two bytes of the platform's power-on state record that waive and insist on the prompt.
constexpr size_t POST_STATE_SKIP_PROMPT = 0;
constexpr size_t POST_STATE_FORCE_PROMPT = 70;

// Where a board overrules, for single questions, the test by variable index.
struct PasswordOverride {
  EFI_GUID formSet;
  uint32_t questionId;
  bool isEnginePassword;
};
constexpr PasswordOverride PASSWORD_OVERRIDES[] = {{}};

// Stands for a record that exists but cannot be read: both passwords are set, and no typed text matches them.
constexpr PasswordRecord UNREADABLE_RECORD = [] {
  PasswordRecord record = {};
  record.first.fill(UINT8_MAX);
  record.second.fill(UINT8_MAX);
  return record;
}();

// A record of another size still holds its passwords, or the operating system could switch them off by rewriting it:
// a longer one is read by its first bytes, a shorter one is completed with zeroes as preparing setup completes it.
PasswordRecord ToPasswordRecord(ByteSpan bytes) {
  PasswordRecord record = {};
  std::ranges::copy(bytes.first(std::min(bytes.size(), sizeof(record))), MutableBytesOf(record).begin());
  return record;
}

bool IsSet(ByteSpan field) {
  return std::ranges::any_of(field, [](uint8_t byte) { return byte != 0; });
}

// Only a reset leaves this. It polls because the prompt may run inside a notification, where waiting is not allowed.
[[noreturn]] void LockConsole() {
  for (;;) {
    EFI_INPUT_KEY key;
    if (auto* input = SystemTable()->ConIn) input->ReadKeyStroke(input, &key);
    BootServices()->Stall(LOCK_POLL_MICROSECONDS);
  }
}

// A level that the external prompt may answer with but that we do not know grants no more than the restricted one.
Access ToAccess(uint32_t answer) {
  return answer == ACCESS_NONE || answer == ACCESS_FULL ? static_cast<Access>(answer) : ACCESS_RESTRICTED;
}

void RequirePassword(ExternalPromptKind kind) {
  uint64_t attempts = PASSWORD_ATTEMPTS;
  if (ExternalPostUiProtocol* ui = ConnectExternalUi()) {
    passwords.accessLevel = ToAccess(ui->PromptPassword(kind, &attempts, 0));
  } else {
    passwords.accessLevel = Links.post->PromptPostPassword(attempts);
  }
  if (passwords.accessLevel == ACCESS_NONE) LockConsole();
}

// Only a flag that is there and says 0 waives the prompt: an operating system that deletes the variable, or a read
// that fails, must not switch the password off.
bool PlatformWaivesPrompt() {
  const uint8_t* postState = Links.post->PostStateData();
  if (!postState || postState[POST_STATE_SKIP_PROMPT] == 0) return false;
  if (postState[POST_STATE_FORCE_PROMPT] == 1) return false;
  const PoolBuffer checkUser = GetVariableAlloc(u"CheckUserPSW", CHECK_USER_PSW_GUID);
  return !checkUser.empty() && checkUser[0] == 0;
}

}  // namespace

SecuritySession& Security() { return passwords; }

std::optional<PasswordRecord> LoadPasswordVariable() {
  const ByteSpan cached = CachedValue(VARIABLE_PASSWORDS);
  if (!cached.empty()) return ToPasswordRecord(cached);

  // Straight into the record: running out of memory must not pass for having no password.
  const VariableRecord* variable = GetVariableRecord(VARIABLE_PASSWORDS);
  if (!variable) return std::nullopt;
  PasswordRecord record = {};
  const EFI_STATUS status = ReadNvram(variable->name.c_str(), variable->guid, MutableBytesOf(record));
  if (status == EFI_NOT_FOUND) return std::nullopt;
  if (status != EFI_BUFFER_TOO_SMALL) return IsError(status) ? UNREADABLE_RECORD : record;
  PoolBuffer whole;
  if (IsError(ReadVariableToPool(variable->name.c_str(), variable->guid, nullptr, whole))) return UNREADABLE_RECORD;
  return ToPasswordRecord(whole);
}

uint32_t GetPasswordState() {
  const std::optional<PasswordRecord> record = LoadPasswordVariable();
  if (!record) return 0;
  return (IsSet(record->first) ? FIRST_PASSWORD_SET : 0) | (IsSet(record->second) ? SECOND_PASSWORD_SET : 0);
}

void EncodePassword(char16_t* password, size_t sizeInBytes) {
  for (size_t i = 0; i < sizeInBytes / sizeof(char16_t); ++i) {
    password[i] = static_cast<char16_t>(ToUpperAscii(password[i]) ^ ((i + 1) * PASSWORD_MULTIPLIER));
  }
}

PoolBuffer EncodePasswordCopy(std::u16string_view text, size_t sizeInBytes) {
  PoolBuffer field = PoolBuffer::Zeroed(sizeInBytes);
  text = text.substr(0, std::min(text.find(u'\0'), sizeInBytes / sizeof(char16_t)));
  if (!field || text.empty()) return field;
  std::ranges::copy(BytesIn(text), field.begin());
  EncodePasswordHook(reinterpret_cast<char16_t*>(field.data()), sizeInBytes);
  return field;
}

bool IsEnginePasswordControl(const QuestionRecord& question) {
  const PageRecord* page = GetPageByIndex(question.pageIndex);
  if (const FormSetGuidRecord* formSet = page ? GetPageFormSet(*page) : nullptr) {
    for (const PasswordOverride& row : PASSWORD_OVERRIDES) {
      if (row.questionId == question.questionId && row.formSet == formSet->guid) return row.isEnginePassword;
    }
  }
  return question.variableIndex == VARIABLE_PASSWORDS || question.variableIndex == VARIABLE_SECOND_PASSWORDS;
}

bool CheckUserPswOverride() { return !PlatformWaivesPrompt() && CheckPostPassword(); }

bool CheckPostPassword() {
  passwords.postPasswordChecked = true;
  if (passwords.accessLevel != ACCESS_NONE || !(GetPasswordState() & FIRST_PASSWORD_SET)) return false;
  RequirePassword(EXTERNAL_PROMPT_POWER_ON);
  return true;
}

void CheckBootPassword() {
  if (passwords.accessLevel != ACCESS_NONE) return;
  if (GetPasswordState() & SECOND_PASSWORD_SET) {
    RequirePassword(EXTERNAL_PROMPT_BOOT);
  } else {
    Links.post->SetAccessLevel(ACCESS_FULL);
  }
}
