#include "post/text_view/string_controls.h"

#include <algorithm>

#include "engine/forms/callbacks.h"
#include "engine/hii/hii_strings.h"
#include "engine/security/password.h"
#include "engine/setup_data/question_ifr.h"
#include "engine/support/strings.h"
#include "engine/variables/variable_cache.h"
#include "engine/variables/variable_index.h"
#include "platform/uefi/post_services.h"
#include "post/layer_functions.h"
#include "post/text/text_metrics.h"
#include "post/text/text_values.h"
#include "strings/dialogs.h"
#include "strings/edit_box.h"
#include "strings/password.h"
#include "strings/post_dialogs.h"
#include "strings/text_view.h"

namespace {

constexpr size_t TITLE_MARGINS = 4;

std::u16string_view Unpadded(const std::u16string& text) { return text.c_str(); }

}  // namespace

bool IsStringControlNonEmpty(const TextControl& control) {
  const QuestionRecord& question = control.Question();
  char16_t first = 0;
  ReadVariablePart(question.variableIndex, GetQuestionVarOffset(question), sizeof(first), &first);
  return first != 0;
}

std::optional<std::u16string> StringControl::Value() const { return std::u16string(Unpadded(ReadPaddedText())); }

void StringControl::Activate() {
  AskText(TextPopupEdit::Type::Plain, [this](const std::u16string& text) {
    if (!IsWithinLengthLimits(Unpadded(text))) return ShowTextViewError(STR_INVALID_INPUT_RANGE);
    CommitValue(BytesIn(text));
  }).SetText(*Value());
}

PasswordControl::~PasswordControl() { ZeroAndFreeString(unconfirmed_); }

// An encoded password may well begin with a zero.
bool PasswordControl::IsSet() const {
  std::u16string stored = ReadPaddedText();
  const bool set = stored.find_first_not_of(u'\0') != stored.npos;
  ZeroAndFreeString(stored);
  return set;
}

bool PasswordControl::Matches(const std::u16string& password) const {
  std::u16string stored = ReadPaddedText();
  const bool equal =
      IsEnginePasswordControl(question_)
          ? std::ranges::equal(EncodePasswordCopy(Unpadded(password), BytesIn(stored).size()), BytesIn(stored))
          : Unpadded(password) == Unpadded(stored);
  ZeroAndFreeString(stored);
  return equal;
}

std::optional<std::u16string> PasswordControl::Value() const {
  return GetHiiString(IsSet() ? STR_TEXT_PASSWORD_SET : STR_TEXT_PASSWORD_NOT_SET);
}

void PasswordControl::Ask(uint16_t titleId, void (PasswordControl::*next)(const std::u16string&)) {
  TextPopupEdit& edit = AskText(TextPopupEdit::Type::Password, [this, next](std::u16string& password) {
    if (question_.variableIndex == VARIABLE_PASSWORDS || question_.variableIndex == VARIABLE_SECOND_PASSWORDS) {
      UpperCaseString(password);
    }
    (this->*next)(password);
  });
  const std::u16string title = GetHiiString(titleId);
  edit.SetTitle(title);
  edit.SetDimensions(std::max(edit.Width(), GetStringDisplayWidth(title) + TITLE_MARGINS), edit.Height());
}

void PasswordControl::Activate() {
  ZeroAndFreeString(unconfirmed_);
  if (IsSet()) return Ask(STR_CURRENT_PASSWORD, &PasswordControl::OnCurrentPassword);
  Ask(STR_NEW_PASSWORD, &PasswordControl::OnNewPassword);
}

void PasswordControl::OnCurrentPassword(const std::u16string& password) {
  if (!Matches(password)) return ShowTextViewError(STR_INVALID_PASSWORD);
  Ask(STR_NEW_PASSWORD, &PasswordControl::OnNewPassword);
}

void PasswordControl::OnNewPassword(const std::u16string& password) {
  if (Unpadded(password).empty()) {
    const MessageRecord question = {
        .titleId = STR_WARNING, .hiiHandle = OWN_HII_PACKAGE, .messageId = STR_CLEAR_PASSWORD_QUESTION};
    if (IsSet() && ShowTextMessageBox(question, MESSAGE_BOX_YES_NO) == 0) Commit(password);
    return;
  }
  if (!IsWithinLengthLimits(Unpadded(password))) return ShowTextViewError(STR_INVALID_INPUT_RANGE);
  unconfirmed_ = password;
  Ask(STR_CONFIRM_PASSWORD, &PasswordControl::OnConfirmation);
}

void PasswordControl::OnConfirmation(const std::u16string& password) {
  const bool confirmed = password == unconfirmed_;
  ZeroAndFreeString(unconfirmed_);
  if (!confirmed) return ShowTextViewError(STR_INVALID_PASSWORD);
  Commit(password);
}

void PasswordControl::Commit(const std::u16string& password) {
  Change([&] {
    if (question_.HasFlag(QUESTION_FLAG_CALLBACK)) SaveControlValueCopy(question_, Unpadded(password));
    Notify(PasswordValueRecord{{question_.variableIndex, GetQuestionVarOffset(question_),
                                static_cast<uint16_t>(BytesIn(password).size()), password.data()}});
  });
}
