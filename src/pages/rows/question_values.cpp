#include "pages/rows/question_values.h"

#include <algorithm>
#include <bit>

#include "engine/forms/question_options.h"
#include "engine/forms/question_value.h"
#include "engine/hii/hii_strings.h"
#include "engine/setup_data/question_ifr.h"
#include "engine/support/strings.h"
#include "engine/variables/variable_cache.h"

namespace {

// By the base-2 logarithm of the width.
constexpr ControlWidget UNSIGNED_NUMBERS[] = {
    {WidgetType::EditBox, VALUE_UINT8, DATA_RANGE_UINT8},
    {WidgetType::EditBox, VALUE_UINT16, DATA_RANGE_UINT16},
    {WidgetType::EditBox, VALUE_UINT32, DATA_RANGE_UINT32},
    {WidgetType::EditBox, VALUE_UINT64, DATA_RANGE_UINT64},
};
constexpr ControlWidget SIGNED_NUMBERS[] = {
    {WidgetType::EditBox, VALUE_INT8, DATA_RANGE_INT8},
    {WidgetType::EditBox, VALUE_INT16, DATA_RANGE_INT16},
    {WidgetType::EditBox, VALUE_INT32, DATA_RANGE_INT32},
    {WidgetType::EditBox, VALUE_INT64, DATA_RANGE_INT64},
};

bool IsOpcode(const QuestionRecord& question, uint8_t code) {
  return question.opcode && question.opcode->OpCode == code;
}

DisplayFormat DisplayFormatOf(const QuestionRecord& question) {
  const auto* numeric = IsOpcode(question, EFI_IFR_NUMERIC_OP) ? IfrAs<EFI_IFR_NUMERIC>(question.opcode) : nullptr;
  switch (numeric ? numeric->Flags & EFI_IFR_DISPLAY : EFI_IFR_DISPLAY_UINT_HEX) {
    case EFI_IFR_DISPLAY_INT_DEC: return DISPLAY_SIGNED;
    case EFI_IFR_DISPLAY_UINT_DEC: return DISPLAY_UNSIGNED;
    default: return DISPLAY_HEX;
  }
}

ControlWidget ClassifyNumber(const QuestionRecord& question) {
  const size_t width = GetControlValueWidth(question);
  if (!std::has_single_bit(width) || width > sizeof(uint64_t)) return {WidgetType::EditBox};
  return (DisplayFormatOf(question) == DISPLAY_SIGNED ? SIGNED_NUMBERS : UNSIGNED_NUMBERS)[std::countr_zero(width)];
}

std::optional<uint64_t> ReadNumber(const QuestionRecord& question, size_t width) {
  uint64_t number = 0;
  if (width > sizeof(number)) return std::nullopt;
  if (IsError(ReadVariablePart(question.variableIndex, GetQuestionVarOffset(question), width, &number)))
    return std::nullopt;
  return number;
}

TypedValue ReadText(const QuestionRecord& question) {
  std::vector<uint8_t> bytes(GetControlValueWidth(question));
  ReadVariablePart(question.variableIndex, GetQuestionVarOffset(question), bytes.size(), bytes.data());
  return TypedValue::Text(Ucs2FromBytes(bytes));
}

TypedValue ReadDateTime(const QuestionRecord& question) {
  EFI_TIME time = {};
  if (IsError(GetDateTimeValue(question, time))) return {};
  // The other half would make a date look changed every second.
  return TypedValue::DateTime(question.controlType == CONTROL_TYPE_DATE
                                  ? DateTimeValue{.year = time.Year, .month = time.Month, .day = time.Day}
                                  : DateTimeValue{.hour = time.Hour, .minute = time.Minute, .second = time.Second});
}

size_t ChosenOption(const QuestionRecord& question) {
  const std::vector<QuestionOption> options = GetQuestionOptions(question).options;
  if (options.empty() || IsDeleteList(question)) return 0;
  const auto find = [&](size_t width) {
    const auto value = ReadNumber(question, width);
    return value ? std::ranges::find(options, *value, &QuestionOption::value) : options.end();
  };

  const size_t width = GetControlValueWidth(question);
  auto chosen = find(width);
  if (chosen != options.end()) return chosen - options.begin();
  // Writing one entry of an order would rearrange the others.
  if (IsOrderVariable(question.variableIndex)) return 0;

  if (question.width != 0 && question.width != width) chosen = find(question.width);
  if (chosen == options.end()) chosen = std::ranges::min_element(options, {}, &QuestionOption::value);
  WriteVariablePart(question.variableIndex, GetQuestionVarOffset(question), width, &chosen->value);
  return chosen - options.begin();
}

OptionsData OptionTexts(const QuestionRecord& question) {
  const QuestionOptions options = GetQuestionOptions(question);
  OptionsData data;
  for (const QuestionOption& option : options.options) {
    data.options.push_back(option.textId == INVALID_STRING_ID ? u"" : GetHiiString(options.hiiHandle, option.textId));
  }
  return data;
}

}  // namespace

std::u16string GetQuestionPrompt(const QuestionRecord& question) {
  const auto* statement = IfrAs<EFI_IFR_STATEMENT>(question.opcode);
  return GetHiiString(question.hiiHandle, statement ? statement->Prompt : question.promptId);
}

std::u16string GetQuestionHelp(const QuestionRecord& question) {
  return GetHiiString(question.hiiHandle, question.helpId != 0 ? question.helpId : GetQuestionHelpId(question.opcode));
}

bool IsDeleteList(const QuestionRecord& question) {
  return question.variableIndex == VARIABLE_DELETE_BOOT_OPTION ||
         question.variableIndex == VARIABLE_DELETE_DRIVER_OPTION;
}

ControlWidget ClassifyControlForGui(const QuestionRecord& question) {
  switch (question.controlType) {
    case CONTROL_TYPE_TEXT: return {WidgetType::Text, VALUE_STRING};
    case CONTROL_TYPE_DATE: return {WidgetType::DateEditor, VALUE_DATE};
    case CONTROL_TYPE_TIME: return {WidgetType::TimeEditor, VALUE_TIME};
    case CONTROL_TYPE_POPUP: return {WidgetType::PopupSelect, VALUE_ONE_OF, DATA_OPTIONS};
    case CONTROL_TYPE_SWITCH:
    case CONTROL_TYPE_CHECKBOX: return {WidgetType::Switch, VALUE_BOOLEAN};
    case CONTROL_TYPE_NUMERIC: return ClassifyNumber(question);
    case CONTROL_TYPE_STRING: return {WidgetType::EditBox, VALUE_STRING, DATA_SINGLE};
    default: return {};
  }
}

TypedValue GetQuestionDisplayValue(const QuestionRecord& question) {
  switch (question.controlType) {
    case CONTROL_TYPE_TEXT: {
      const auto* text = IsOpcode(question, EFI_IFR_TEXT_OP) ? IfrAs<EFI_IFR_TEXT>(question.opcode) : nullptr;
      return TypedValue::Text(text ? GetHiiString(question.hiiHandle, text->TextTwo) : u"");
    }
    case CONTROL_TYPE_DATE:
    case CONTROL_TYPE_TIME: return ReadDateTime(question);
    case CONTROL_TYPE_POPUP: return TypedValue::Number(ChosenOption(question));
    case CONTROL_TYPE_SWITCH:
    case CONTROL_TYPE_CHECKBOX:
    case CONTROL_TYPE_NUMERIC:
      return TypedValue::Number(ReadNumber(question, GetControlValueWidth(question)).value_or(0));
    case CONTROL_TYPE_STRING: return ReadText(question);
    default: return {};
  }
}

ValueData GetQuestionValueData(const QuestionRecord& question) {
  const uint64_t minimum = GetQuestionMinimum(question.opcode);
  const uint64_t maximum = GetQuestionMaximum(question.opcode);
  switch (question.controlType) {
    case CONTROL_TYPE_POPUP: return OptionTexts(question);
    case CONTROL_TYPE_NUMERIC:
      return RangeData{minimum, maximum, GetNumericStep(question.opcode), DisplayFormatOf(question)};
    case CONTROL_TYPE_STRING:
    case CONTROL_TYPE_PASSWORD: return SingleData{static_cast<uint16_t>(minimum), static_cast<uint16_t>(maximum)};
    default: return {};
  }
}

std::u16string GetQuestionValueText(const QuestionRecord& question) {
  const TypedValue value = GetQuestionDisplayValue(question);
  if (value.IsEmpty()) return {};
  if (question.controlType == CONTROL_TYPE_POPUP) {
    const std::vector<std::u16string> options = OptionTexts(question).options;
    return value.AsNumber() < options.size() ? options[value.AsNumber()] : u"";
  }
  return FormatValue(value, ClassifyControlForGui(question).valueKind, DisplayFormatOf(question)).value_or(u"");
}
