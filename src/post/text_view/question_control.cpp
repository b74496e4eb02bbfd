#include "post/text_view/question_control.h"

#include <algorithm>

#include "engine/forms/callbacks.h"
#include "engine/forms/conditions.h"
#include "engine/forms/question_value.h"
#include "engine/hii/hii_strings.h"
#include "engine/setup_data/question_ifr.h"
#include "engine/support/strings.h"
#include "engine/variables/variable_cache.h"
#include "platform/uefi/post_services.h"
#include "post/layer_functions.h"
#include "post/text/text_drawing.h"
#include "post/text/text_metrics.h"
#include "post/text_view/text_application.h"
#include "strings/dialogs.h"

namespace {

// A prompt that stands for a dividing line, which is an empty row here.
constexpr std::u16string_view DIVIDER_PROMPT = u":--:";

bool classesPatched;

}  // namespace

void PatchTextControlClasses() { classesPatched = true; }
bool TextControlClassesPatched() { return classesPatched; }

void ShowTextViewError(uint16_t messageId) {
  ShowTextMessageBox({.titleId = STR_ERROR, .hiiHandle = OWN_HII_PACKAGE, .messageId = messageId}, MESSAGE_BOX_OK);
}

EFI_STATUS QuestionControl::Initialize(const QuestionRecord& question) {
  if (const EFI_STATUS status = TextControl::Initialize(question); IsError(status)) return status;
  GetColorSchemeHook({.plainForeground = &colors_.plainForeground,
                      .focusBackground = &colors_.focusBackground,
                      .focusForeground = &colors_.focusForeground,
                      .promptBackground = &background_,
                      .promptForeground = &foreground_,
                      .focusedValueForeground = &colors_.focusedValueForeground,
                      .valueForeground = &colors_.valueForeground,
                      .editBackground = &colors_.editBackground,
                      .editForeground = &colors_.editForeground});
  refreshCountdown_ = question.RefreshInterval();
  return EFI_SUCCESS;
}

EFI_STATUS QuestionControl::SetFocus(bool focused) {
  if (focused && EvaluateControlCondition(question_) != COND_NONE) return EFI_UNSUPPORTED;
  focused_ = focused;
  if (!focused) {
    popup_.reset();
    editing_ = false;
  }
  return EFI_SUCCESS;
}

std::u16string QuestionControl::Prompt() const {
  if (prompt_) return prompt_();
  const auto* statement = IfrAs<EFI_IFR_STATEMENT>(question_.opcode);
  const std::u16string prompt = statement ? GetHiiString(question_.hiiHandle, statement->Prompt) : u"";
  return prompt == DIVIDER_PROMPT ? u"" : prompt;
}

std::u16string QuestionControl::Help() const {
  if (help_) return help_();
  const uint16_t id = question_.helpId != 0 ? question_.helpId : GetQuestionHelpId(question_.opcode);
  return id != 0 ? GetHiiString(question_.hiiHandle, id) : u"";
}

uint8_t QuestionControl::ValueAttribute() const {
  return focused_ ? colors_.focusedValueForeground | colors_.focusBackground : colors_.valueForeground | background_;
}

size_t QuestionControl::PromptWidth() const { return Value() ? VALUE_COLUMN - 1 : width_; }

size_t QuestionControl::GetHeight(size_t) {
  const size_t valueRows = WrapTextLines(Value().value_or(u""), width_ - VALUE_COLUMN).size();
  return std::max({WrapTextLines(Prompt(), PromptWidth()).size(), valueRows, size_t{1}});
}

EFI_STATUS QuestionControl::Draw() {
  if (popup_) {
    const EFI_STATUS status = popup_->Draw();
    FlushTextScreen();
    if (edit_) PlaceConsoleCursor(edit_->CursorColumn(), edit_->CursorRow());
    ShowConsoleCursor(edit_ != nullptr);
    return status;
  }
  const ConditionState condition = EvaluateControlCondition(question_);
  if (condition != COND_NONE && condition != COND_GRAYOUT) return EFI_UNSUPPORTED;
  const uint8_t grayed = GRAYED_FOREGROUND | background_;
  const uint8_t prompt = focused_ ? colors_.focusForeground | colors_.focusBackground : Attribute();

  for (size_t i = 0; i < height_; ++i) DrawRepeated(column_, row_ + i, width_, u' ', Attribute());
  DrawWrappedText(column_, row_, PromptWidth(), height_, Prompt(), condition == COND_GRAYOUT ? grayed : prompt);
  if (const auto value = Value()) {
    DrawWrappedText(column_ + VALUE_COLUMN, row_, width_ - VALUE_COLUMN, height_, *value,
                    condition == COND_GRAYOUT ? grayed : ValueAttribute());
  }
  MarkOwnRowsDirty();
  return EFI_SUCCESS;
}

EFI_STATUS QuestionControl::ProcessAction(ActionRecord& action) {
  if (action.kind == ActionKind::Timer) return CountDown() ? EFI_SUCCESS : EFI_UNSUPPORTED;
  if (popup_) {
    ProcessPopupAction(action);
    return EFI_SUCCESS;
  }
  if (!focused_ || question_.HasFlag(QUESTION_FLAG_READ_ONLY)) return EFI_UNSUPPORTED;
  if (action.Code() == ACTION_ENTER && (action.IsKey() || Contains(action.pointer))) {
    Activate();
    return EFI_SUCCESS;
  }
  return action.IsKey() && HandleKey(action) ? EFI_SUCCESS : EFI_UNSUPPORTED;
}

bool QuestionControl::CountDown() {
  const TextPage* page = CurrentTextPage();
  if (refreshCountdown_ == 0 || editing_ || (page && IsFocusedControlEditing(*page))) return false;
  if (--refreshCountdown_ != 0) return false;
  refreshCountdown_ = question_.RefreshInterval();
  Refresh();
  return true;
}

void QuestionControl::Refresh() { ReadControlValue(question_); }

void QuestionControl::Change(const std::function<void()>& write) {
  const bool callsBack = question_.HasFlag(QUESTION_FLAG_CALLBACK);
  if (callsBack) SaveControlValueBeforeCallback(&question_);
  write();
  if (question_.HasFlag(QUESTION_FLAG_RESET_REQUIRED)) Settings().RequireReset();
  if (callsBack) CallControlCallback(question_, EFI_BROWSER_ACTION_CHANGED);
}

void QuestionControl::CommitValue(ByteSpan value) {
  Change([&] {
    Notify(ValueRecord{question_.variableIndex, GetQuestionVarOffset(question_), static_cast<uint16_t>(value.size()),
                       value.data()});
  });
}

uint64_t QuestionControl::ReadNumber() const {
  uint64_t value = 0;
  const size_t width = std::min(GetControlValueWidth(question_), sizeof(value));
  ReadVariablePart(question_.variableIndex, GetQuestionVarOffset(question_), width, &value);
  return value;
}

std::u16string QuestionControl::ReadPaddedText() const {
  std::u16string text(GetQuestionMaximum(question_.opcode), 0);
  ReadVariablePart(question_.variableIndex, GetQuestionVarOffset(question_), BytesIn(text).size(), text.data());
  return text;
}

bool QuestionControl::IsWithinLengthLimits(std::u16string_view text) const {
  return text.size() >= GetQuestionMinimum(question_.opcode) && text.size() <= GetQuestionMaximum(question_.opcode);
}

TextPopupEdit& QuestionControl::AskText(TextPopupEdit::Type type, std::function<void(std::u16string&)> done) {
  auto popup = std::make_unique<TextPopupEdit>();
  TextPopupEdit& edit = *popup;
  edit.SetType(type);
  OpenPopup(std::move(popup), [this, &edit, done = std::move(done)] {
    std::u16string text(edit.Buffer(), edit.MaxLength());
    popup_.reset();
    done(text);
    ZeroAndFreeString(text);
  });
  edit_ = &edit;
  return edit;
}

TextPopupList& QuestionControl::AskChoice(std::function<void(size_t)> done) {
  auto popup = std::make_unique<TextPopupList>();
  TextPopupList& list = *popup;
  OpenPopup(std::move(popup), [this, &list, done = std::move(done)] {
    const size_t index = list.Current();
    popup_.reset();
    done(index);
  });
  if (prompt_) list.SetTitle(Prompt());
  return list;
}

void QuestionControl::OpenPopup(std::unique_ptr<TextPopup> popup, std::function<void()> takeResult) {
  popup_ = std::move(popup);
  popup_->Initialize(question_);
  popup_->SetCallback([this](TextObject&, const CallbackRecord& record) {
    popupAccepted_ = !std::holds_alternative<CancelRecord>(record);
  });
  takeResult_ = std::move(takeResult);
  edit_ = nullptr;
  editing_ = true;
}

// A popup must not be destroyed from its own callback, so the result is taken once it has returned.
void QuestionControl::ProcessPopupAction(ActionRecord& action) {
  if (!InterceptPopupAction(action)) popup_->ProcessAction(action);
  const auto accepted = std::exchange(popupAccepted_, std::nullopt);
  if (!accepted) return;
  editing_ = false;
  ShowConsoleCursor(false);
  const auto takeResult = std::exchange(takeResult_, nullptr);
  if (*accepted) return takeResult();
  popup_.reset();
}
