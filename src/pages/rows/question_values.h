// What the widgets of an engine question show: its texts, its value in the variable cache, and the value's limits.
#pragma once

#include "engine/setup_data/records.h"
#include "pages/menu/menu_node.h"

std::u16string GetQuestionPrompt(const QuestionRecord& question);
std::u16string GetQuestionHelp(const QuestionRecord& question);

// The widget that shows a question's value; None when it has none.
struct ControlWidget {
  WidgetType type = WidgetType::None;
  ValueKind valueKind = VALUE_NONE;
  DataKind dataKind = DATA_NONE;
};
ControlWidget ClassifyControlForGui(const QuestionRecord& question);

// A one-of gives the index of its option. When the cached value is none of them, the smallest is put into the cache.
TypedValue GetQuestionDisplayValue(const QuestionRecord& question);
ValueData GetQuestionValueData(const QuestionRecord& question);
// The value as its widget would read it: a one-of's option, a number in its format. Empty where there is none.
std::u16string GetQuestionValueText(const QuestionRecord& question);

// Its options are things to delete, so it has no value of its own.
bool IsDeleteList(const QuestionRecord& question);
