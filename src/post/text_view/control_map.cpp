#include "post/text_view/control_map.h"

#include <algorithm>

#include "engine/security/password.h"
#include "engine/support/strings.h"
#include "engine/variables/variable_cache.h"
#include "engine/variables/variable_index.h"
#include "post/dialogs/text_memo.h"
#include "post/text_view/choice_controls.h"
#include "post/text_view/clock_controls.h"
#include "post/text_view/menu_bar_control.h"
#include "post/text_view/numeric_control.h"
#include "post/text_view/simple_controls.h"
#include "post/text_view/string_controls.h"
#include "post/text_view/text_application.h"

namespace {

const QuestionRecord& QuestionOf(TextObject& source) { return static_cast<TextControl&>(source).Question(); }

void OnMenuPage(TextObject&, const CallbackRecord& record) {
  if (const auto* page = std::get_if<MenuPageRecord>(&record)) TextView()->ShowPage(page->pageIndex, 0, REDRAW_TAB);
}

void OnSubmenu(TextObject& source, const CallbackRecord& record) {
  const auto* page = std::get_if<PageSwitchRecord>(&record);
  if (page) TextView()->ShowPage(page->pageIndex, QuestionOf(source).targetQuestionId);
}

void OnValue(TextObject&, const CallbackRecord& record) {
  const auto* value = std::get_if<ValueRecord>(&record);
  if (!value || IsError(WriteVariablePart(value->variableIndex, value->offset, value->width, value->value))) return;
  // Storing the language reloads its entry from NVRAM. The choice is set once more without a change note, which the
  // language's own question reads back; after a refused store the cache keeps the language that is in force instead.
  if (value->variableIndex == VARIABLE_LANGUAGE) {
    WriteVariablePartNoHook(value->variableIndex, value->offset, value->width, value->value);
  }
}

void OnPassword(TextObject& source, const CallbackRecord& record) {
  const auto* password = std::get_if<PasswordValueRecord>(&record);
  if (!password) return;
  if (!IsEnginePasswordControl(QuestionOf(source))) return OnValue(source, static_cast<const ValueRecord&>(*password));
  std::u16string text = Ucs2FromBytes({static_cast<const uint8_t*>(password->value), password->width});
  const PoolBuffer encoded = EncodePasswordCopy(text, password->width);
  ZeroAndFreeString(text);
  if (encoded) WriteVariablePart(password->variableIndex, password->offset, password->width, encoded.data());
}

template <typename Control>
std::unique_ptr<TextControl> Create() {
  return std::make_unique<Control>();
}

struct ControlMapEntry {
  ControlType type;
  std::unique_ptr<TextControl> (*create)();
  void (*callback)(TextObject& source, const CallbackRecord& record) = nullptr;
};

constexpr ControlMapEntry CONTROL_MAP[] = {
    {CONTROL_TYPE_MENU_BAR, Create<MenuBarControl>, OnMenuPage},
    {CONTROL_TYPE_SUBMENU, Create<SubmenuControl>, OnSubmenu},
    {CONTROL_TYPE_PROMPT, Create<SubtitleControl>},
    {CONTROL_TYPE_TEXT, Create<TextItemControl>},
    {CONTROL_TYPE_STRING, Create<StringControl>, OnValue},
    {CONTROL_TYPE_DATE, Create<DateControl>},
    {CONTROL_TYPE_TIME, Create<TimeControl>},
    {CONTROL_TYPE_POPUP, Create<OneOfControl>, OnValue},
    {CONTROL_TYPE_CHECKBOX, Create<OneOfControl>, OnValue},
    {CONTROL_TYPE_SUBTITLE, Create<TextMemo>},
    {CONTROL_TYPE_NUMERIC, Create<NumericControl>, OnValue},
    {CONTROL_TYPE_ORDERED_LIST, Create<OrderedListControl>, OnValue},
    {CONTROL_TYPE_PASSWORD, Create<PasswordControl>, OnPassword},
    {CONTROL_TYPE_ACTION, Create<ActionControl>},
    {CONTROL_TYPE_RESET_BUTTON, Create<ResetButtonControl>},
};

const ControlMapEntry* FindRow(ControlType type) {
  const auto* row = std::ranges::find(CONTROL_MAP, type, &ControlMapEntry::type);
  return row != std::end(CONTROL_MAP) ? row : nullptr;
}

std::unique_ptr<TextControl> CreateFromRow(const ControlMapEntry& row) {
  auto control = row.create();
  if (row.callback) control->SetCallback(row.callback);
  return control;
}

}  // namespace

bool HasTextControlClass(ControlType type) { return FindRow(type) != nullptr; }

std::unique_ptr<TextControl> CreateTextControl(const QuestionRecord& question) {
  const ControlMapEntry* row = FindRow(question.controlType);
  if (!row) return nullptr;
  auto control = CreateFromRow(*row);
  if (IsError(control->Initialize(question))) return nullptr;
  return control;
}

QuestionControl* AsQuestionControl(TextControl* control) {
  const bool isMemo = control && control->Question().controlType == CONTROL_TYPE_SUBTITLE;
  return isMemo ? nullptr : static_cast<QuestionControl*>(control);
}

// The bar has no question to initialise it.
std::unique_ptr<TextControl> CreateMenuBar() { return CreateFromRow(*FindRow(CONTROL_TYPE_MENU_BAR)); }
