#include "pages/password/password_entry.h"

#include <algorithm>

#include "engine/forms/callbacks.h"
#include "engine/security/password.h"
#include "engine/setup_data/question_ifr.h"
#include "engine/support/strings.h"
#include "engine/variables/variable_cache.h"
#include "engine/variables/variable_index.h"

namespace {

// A password in its stored form, which may be the text itself.
struct PasswordField {
  ~PasswordField() { WipeMemory(bytes.data(), bytes.size()); }
  PoolBuffer bytes;
};

PoolBuffer ToStoredForm(const QuestionRecord& question, std::u16string_view password) {
  const size_t width = GetQuestionWidth(question.opcode);
  if (IsEnginePasswordControl(question)) return EncodePasswordCopy(password, width);
  PoolBuffer field = PoolBuffer::Zeroed(width);
  std::ranges::copy(BytesIn(password.substr(0, field.size() / sizeof(char16_t))), field.begin());
  return field;
}

bool MatchesStored(const QuestionRecord& question, std::u16string_view password) {
  const PasswordField typed = {ToStoredForm(question, password)};
  PasswordField stored = {PoolBuffer::Zeroed(typed.bytes.size())};
  const EFI_STATUS status = ReadVariablePart(question.variableIndex, GetQuestionVarOffset(question),
                                             stored.bytes.size(), stored.bytes.data());
  return !IsError(status) && std::ranges::equal(typed.bytes, stored.bytes);
}

bool IsAcceptable(const QuestionRecord& question, const PasswordEntry& entry) {
  return entry.next == entry.confirmation && entry.next.size() >= GetQuestionMinimum(question.opcode) &&
         entry.next.size() <= GetQuestionMaximum(question.opcode);
}

}  // namespace

PasswordEntry::~PasswordEntry() {
  for (std::u16string* text : {&current, &next, &confirmation}) ZeroAndFreeString(*text);
}

bool IsPasswordSet(const QuestionRecord& question) {
  if (question.variableIndex == VARIABLE_SECOND_PASSWORDS) return true;
  char16_t first = 0;
  ReadVariablePart(question.variableIndex, GetQuestionVarOffset(question), sizeof(first), &first);
  return first != 0;
}

PasswordCheckResult CheckPasswordEntry(const QuestionRecord& question, PasswordEntry& entry) {
  const uint32_t index = question.variableIndex;
  if (index == VARIABLE_PASSWORDS || index == VARIABLE_SECOND_PASSWORDS) {
    for (std::u16string* text : {&entry.current, &entry.next, &entry.confirmation}) {
      for (char16_t& character : *text) character = ToUpperAscii(character);
    }
  }
  if (entry.current.empty()) {
    if (IsPasswordSet(question)) return PasswordCheckResult::Invalid;
  } else if (!MatchesStored(question, entry.current)) {
    return PasswordCheckResult::InvalidCurrent;
  } else if (entry.next.empty() && entry.confirmation.empty() && index != VARIABLE_SECOND_PASSWORDS) {
    return PasswordCheckResult::AskToClear;
  }
  return IsAcceptable(question, entry) && StorePassword(question, entry.next) ? PasswordCheckResult::Accepted
                                                                              : PasswordCheckResult::Invalid;
}

bool StorePassword(const QuestionRecord& question, std::u16string_view password) {
  const PasswordField field = {ToStoredForm(question, password)};
  const bool callsBack = question.HasFlag(QUESTION_FLAG_CALLBACK);
  // The typed text is kept only for a callback that will take it.
  if (callsBack) {
    SaveControlValueBeforeCallback(&question);
    SaveControlValueCopy(question, password);
  }
  const EFI_STATUS status =
      WriteVariablePart(question.variableIndex, GetQuestionVarOffset(question), field.bytes.size(), field.bytes.data());
  if (IsError(status)) return false;
  if (!callsBack) return true;
  const EFI_STATUS answer = CallControlCallback(question, EFI_BROWSER_ACTION_CHANGED);
  return !IsError(answer) || answer == EFI_UNSUPPORTED;
}
