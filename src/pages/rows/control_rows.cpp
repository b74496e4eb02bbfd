#include "pages/rows/control_rows.h"

#include "engine/setup_data/question_ifr.h"
#include "engine/setup_data/setup_data.h"
#include "pages/advanced_layout.h"
#include "pages/menu/node_widgets.h"
#include "pages/menu/page_lookup.h"
#include "pages/menu/setup_composer.h"
#include "pages/rows/list_rows.h"
#include "pages/rows/live_refresh.h"
#include "pages/rows/question_commit.h"
#include "pages/rows/question_values.h"
#include "pages/system_info/board_info.h"

namespace {

using namespace advanced;

constexpr std::u16string_view SEPARATOR_TEXT = u":--:";
constexpr int SEPARATOR_HEIGHT = 2 * theme::GRID;
constexpr Box SWITCH_BOX = {0, 0, 128, 32};

bool IsOnForm(const QuestionRecord& question, uint16_t formId) {
  const PageRecord* page = GetPageByIndex(question.pageIndex);
  return page && IsBoardForm(*page, formId);
}

bool IsSubtitle(const QuestionRecord& question) {
  return question.controlType == CONTROL_TYPE_SUBTITLE || question.opcode->OpCode == EFI_IFR_SUBTITLE_OP;
}

// Checks, rules and tags are records of the page too, but nothing to look at.
bool HasRow(const QuestionRecord& question) {
  const ControlType type = question.controlType;
  return question.opcode && type != CONTROL_TYPE_NONE && type != CONTROL_TYPE_RULE &&
         type != CONTROL_TYPE_INCONSISTENT && type != CONTROL_TYPE_NO_SUBMIT;
}

// What the hardware is set to now, shown beside a memory timing or a voltage.
std::vector<DramInfoKind> ReadingsOf(const QuestionRecord& question) {
  const ControlType type = question.controlType;
  if (type != CONTROL_TYPE_POPUP && type != CONTROL_TYPE_STRING && type != CONTROL_TYPE_NUMERIC) return {};
  if (!IsOnForm(question, FORM_TUNING) && !IsOnForm(question, FORM_DRAM_TIMINGS) &&
      !IsOnForm(question, FORM_MORE_DRAM_TIMINGS))
    return {};
  const auto last = BoardInfoProviders.IsDramInfoItem(GetQuestionPromptId(question.opcode));
  if (!last) return {};
  if (*last >= DRAM_ALL_CHANNELS) return {*last};
  std::vector<DramInfoKind> channels;
  for (uint8_t channel = DRAM_CHANNEL_A; channel <= *last; ++channel) channels.push_back(DramInfoKind{channel});
  return channels;
}

class RowBuilder {
 public:
  RowBuilder(MenuNode& list, const Ref<ControlRow>& row) : list_(list), row_(row), question_(row->Question()) {}

  void Build() {
    if (IsSubtitle(question_)) return BuildSubtitle();
    switch (question_.controlType) {
      case CONTROL_TYPE_TEXT: return BuildText();
      case CONTROL_TYPE_SUBMENU:
      case CONTROL_TYPE_PASSWORD:
      case CONTROL_TYPE_ACTION: return BuildLink();
      default: return BuildSetting();
    }
  }

 private:
  void AddGroup(AttributeList style) {
    group_ = &list_.Add(WidgetType::Group, ROW_BOX, style);
    group_->item->question = &row_->source;
    group_->item->condition = [row = row_] { return GetQuestionState(row->Question()); };
    group_->item->onFocus = [row = row_](bool gained) { Composer().OnRowFocus(*row, gained); };
  }

  // The group is refreshed before its parts, so the condition is evaluated once for all of them.
  MenuNode& AddPart(WidgetType type, const Box& box, AttributeList style) {
    MenuNode& part = group_->Add(type, box, style);
    part.item->question = &question_;
    part.item->condition = [group = group_] { return group->item->conditionState; };
    part.wantsEvents = type == WidgetType::Text;
    return part;
  }

  MenuNode& AddPrompt(WidgetType type, const Box& box, AttributeList style) {
    MenuNode& prompt = AddPart(type, box, style);
    prompt.item->value = [row = row_] { return TypedValue::Text(row->Prompt()); };
    return prompt;
  }

  void AddValue(const ControlWidget& widget, const Box& box, AttributeList style) {
    MenuNode& value = AddPart(widget.type, box, style);
    value.valueKind = widget.valueKind;
    value.dataKind = widget.dataKind;
    MenuItem& item = *value.item;
    item.focusable = widget.type != WidgetType::Text;
    item.data = [row = row_] { return GetQuestionValueData(row->Question()); };
    // Asking for a one-of's value may repair it, which a hidden setting must be spared.
    item.value = [row = row_, &item] {
      return item.conditionState == WIDGET_HIDDEN ? TypedValue() : GetQuestionDisplayValue(row->Question());
    };
    if (*item.focusable) {
      item.onClick = [row = row_, &item](const WidgetEvent& event) { CommitQuestion(row->Question(), item, event); };
    }
    StartLiveRefresh(item, row_);
  }

  void AddReading(DramInfoKind kind) {
    MenuItem& item = *AddPart(WidgetType::LabeledImage, {0, 0, READING_WIDTH, theme::ROW_HEIGHT}, READING).item;
    item.value = [promptId = GetQuestionPromptId(question_.opcode), kind] {
      return TypedValue::Text(BoardInfoProviders.FormatDramTimingValue(promptId, kind));
    };
    StartReadingRefresh(item);
  }

  void BuildSubtitle() {
    AddGroup(PLAIN_ROW);
    AddPrompt(WidgetType::Text, {0, 0, FULL_PROMPT_WIDTH}, SUBTITLE);
  }

  void BuildText() {
    AddGroup(PLAIN_ROW);
    if (row_->Prompt() == SEPARATOR_TEXT) {
      AddPart(WidgetType::Separator, {0, 0, FULL_PROMPT_WIDTH, SEPARATOR_HEIGHT}, SEPARATOR);
      return;
    }
    // A memory module's values are long and their names short.
    const int promptWidth = IsOnForm(question_, FORM_MEMORY_MODULES) ? VALUE_WIDTH : PROMPT_WIDTH;
    AddPrompt(WidgetType::Text, {0, 0, promptWidth}, TEXT_PROMPT);
    AddValue(ClassifyControlForGui(question_), {0, 0, FULL_PROMPT_WIDTH - promptWidth - TEXT_VALUE_MARGIN}, TEXT_VALUE);
  }

  void BuildLink() {
    AddGroup(LINK_ROW);
    int width = FULL_PROMPT_WIDTH;
    if (question_.controlType == CONTROL_TYPE_SUBMENU) {
      // A click on it is one on the row, which passes it to the link.
      AddPart(WidgetType::Image, {0, 0, ARROW_WIDTH, theme::ROW_HEIGHT, true}, LINK_ARROW).ignoresPointer = true;
      width -= ARROW_WIDTH + theme::GRID;
    }
    MenuNode& link = AddPrompt(WidgetType::Button, {0, 0, width, theme::ROW_HEIGHT}, LINK);
    link.OnClick([row = row_] { ActivateQuestion(row->Question()); });
    if (question_.controlType == CONTROL_TYPE_ACTION) StartLiveRefresh(*link.item, row_);
  }

  void BuildSetting() {
    AddGroup(CONTROL_ROW);
    const std::vector<DramInfoKind> readings = ReadingsOf(question_);
    AddPrompt(WidgetType::Text, {0, 0, PROMPT_WIDTH - READING_WIDTH * static_cast<int>(readings.size())}, PROMPT);
    for (const DramInfoKind kind : readings) AddReading(kind);

    const ControlWidget widget = ClassifyControlForGui(question_);
    if (ShowsPlainValue(widget)) return AddPlainValue();
    constexpr Box VALUE_BOX = {0, 0, VALUE_WIDTH, theme::ROW_HEIGHT};
    switch (widget.type) {
      case WidgetType::PopupSelect: return AddValue(widget, VALUE_BOX, theme::POPUP_SELECT);
      case WidgetType::EditBox: return AddValue(widget, VALUE_BOX, EDIT_BOX);
      case WidgetType::Switch: return AddValue(widget, SWITCH_BOX, SWITCH);
      case WidgetType::DateEditor:
      case WidgetType::TimeEditor: return AddValue(widget, VALUE_BOX, theme::DATE_TIME_EDITOR);
      default: return;
    }
  }

  // A drop-down or a field says that it can be changed; what no one can change reads as the texts beside it do.
  bool ShowsPlainValue(const ControlWidget& widget) const {
    return question_.HasFlag(QUESTION_FLAG_READ_ONLY) &&
           (widget.type == WidgetType::PopupSelect || widget.type == WidgetType::EditBox);
  }

  void AddPlainValue() {
    MenuNode& value = AddPart(WidgetType::Text, {0, 0, VALUE_WIDTH - TEXT_VALUE_MARGIN}, PLAIN_VALUE);
    value.valueKind = VALUE_STRING;
    MenuItem& item = *value.item;
    item.focusable = false;
    item.value = [row = row_, &item] {
      return item.conditionState == WIDGET_HIDDEN ? TypedValue()
                                                  : TypedValue::Text(GetQuestionValueText(row->Question()));
    };
    StartLiveRefresh(item, row_);
  }

  MenuNode& list_;
  const Ref<ControlRow> row_;
  QuestionRecord& question_;
  MenuNode* group_ = nullptr;
};

}  // namespace

std::u16string ControlRow::Prompt() const { return entryPrompt ? entryPrompt() : GetQuestionPrompt(Question()); }

std::u16string ControlRow::Help() const { return entryHelp ? entryHelp() : GetQuestionHelp(Question()); }

void BuildControlRowNodes(MenuNode& list, const Ref<ControlRow>& row) { RowBuilder(list, row).Build(); }

void AppendQuestionRows(MenuNode& list, QuestionRecord& question) {
  if (!HasRow(question)) return;
  if (IsListQuestion(question)) return BuildPageNodes(list, question);
  BuildControlRowNodes(list, MakeRef<ControlRow>(question));
}

void UpdateNodeCondition(MenuNode& row) {
  const WidgetState state = GetItemConditionState(*row.item);
  if (std::exchange(row.item->conditionState, state) != state) return MarkNodeTreeDirty(row);
  if (state == WIDGET_HIDDEN) return;
  for (const auto& part : row.children) {
    // A one-of's options can change under an unchanged index.
    if (part->type == WidgetType::PopupSelect) {
      part->MarkDirty(DIRTY_FILL);
    } else if (GetNodeDisplayValue(*part->item) != part->item->shownValue) {
      part->MarkDirty(DIRTY_VALUE);
    }
  }
}

void UpdateChildConditions(MenuNode& list) {
  for (const auto& row : list.children) UpdateNodeCondition(*row);
}
