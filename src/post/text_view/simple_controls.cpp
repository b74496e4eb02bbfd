#include "post/text_view/simple_controls.h"

#include "engine/forms/callbacks.h"
#include "engine/forms/conditions.h"
#include "engine/forms/question_defaults.h"
#include "engine/hii/callback_context.h"
#include "engine/hii/hii_strings.h"
#include "engine/hii/varstore.h"
#include "engine/setup_data/condition_ifr.h"
#include "engine/setup_data/setup_data.h"
#include "engine/support/print.h"
#include "post/text/text_drawing.h"
#include "post/text_view/view_actions.h"
#include "strings/text_view.h"

namespace {

constexpr uint16_t NO_DEFAULT_STORE = 0xFFFF;
// An action whose condition compares with this is refreshed by its driver.
constexpr uint16_t REFRESHED_ACTION_KEY = 11;
constexpr char16_t SUBMENU_MARKER = u'►';
constexpr size_t MARKER_INDENT = 2;
constexpr uint32_t STYLE_PRESS_ENTER = 1;
constexpr uint32_t STYLE_NO_MARKER = 2;

}  // namespace

void ResetButtonControl::Activate() {
  const auto* button = IfrAs<EFI_IFR_RESET_BUTTON>(question_.opcode);
  if (button && button->DefaultId != NO_DEFAULT_STORE) SetPageDefaultsById(question_, button->DefaultId);
}

void ActionControl::Activate() {
  Change([this] { RouteActionQuestionConfig(question_); });
}

void ActionControl::Refresh() {
  if (question_.condition && GetSuppressIfValue(question_.condition, question_.opcode) == REFRESHED_ACTION_KEY) {
    CallControlCallbackRetrieve(question_);
  }
}

EFI_STATUS TextItemControl::Initialize(const QuestionRecord& question) {
  const EFI_STATUS status = QuestionControl::Initialize(question);
  foreground_ = colors_.plainForeground;
  return status;
}

void TextItemControl::SetTexts(std::u16string prompt, std::u16string text) {
  SetPrompt([prompt = std::move(prompt)] { return prompt; });
  text_ = std::move(text);
}

std::optional<std::u16string> TextItemControl::Value() const {
  const auto* item = IfrAs<EFI_IFR_TEXT>(question_.opcode);
  if (text_ || !item || item->TextTwo == 0) return text_;
  return FindHiiString(question_.hiiHandle, item->TextTwo);
}

std::optional<std::u16string> SubmenuControl::Value() const {
  if (style_ != STYLE_PRESS_ENTER) return std::nullopt;
  return Format(u"[%s]", GetHiiString(STR_PRESS_ENTER));
}

EFI_STATUS SubmenuControl::Draw() {
  const EFI_STATUS status = QuestionControl::Draw();
  if (!IsError(status) && style_ != STYLE_NO_MARKER) {
    DrawRepeated(column_ - MARKER_INDENT, row_, 1, SUBMENU_MARKER, Attribute());
  }
  return status;
}

void SubmenuControl::Activate() {
  const uint16_t target = question_.targetPageIndex;
  if (target != NO_TARGET_PAGE) {
    if (CheckInconsistentIf(*GetPageByIndex(Browsing().currentPage))) return;
    Notify(PageSwitchRecord{target});
  }
  if (question_.HasFlag(QUESTION_FLAG_CALLBACK)) {
    SaveControlValueBeforeCallback(nullptr);
    const EFI_STATUS status = CallControlCallback(question_, EFI_BROWSER_ACTION_CHANGED);
    if (IsError(status) && status != EFI_UNSUPPORTED) return Notify(PageSwitchRecord{question_.pageIndex});
  }
  HandleSpecialQuestion(question_);
  // A controller that needs configuring names its form only now.
  if (question_.targetPageIndex != target) Notify(PageSwitchRecord{question_.targetPageIndex});
}
