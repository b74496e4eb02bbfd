#include "engine/setup_data/question_ifr.h"

#include <algorithm>

#include "engine/setup_data/own_package.h"
#include "engine/setup_data/setup_data.h"

namespace {

// A CHECKBOX whose scope holds this GUID is shown as a switch.
constexpr EFI_GUID SWITCH_TAG_GUID = Guid("7FDE1BF0-D936-4E50-AEF6-56A16D461CB6");

// The room in a cloned question.
constexpr size_t CLONED_QUESTION_SIZE = 40;
constexpr size_t CLONED_OPTION_SIZE = sizeof(EFI_IFR_ONE_OF_OPTION) + sizeof(EFI_IFR_TYPE_VALUE);

// The opcode as a T when it has that code and is long enough.
template <typename T>
const T* Match(const IfrOp* opcode, uint8_t code) {
  return opcode && opcode->OpCode == code ? IfrAs<T>(opcode) : nullptr;
}

const EFI_IFR_STATEMENT* AsPrompted(const IfrOp* opcode) {
  const bool prompted = opcode && (IsIfrQuestion(opcode->OpCode) || opcode->OpCode == EFI_IFR_RESET_BUTTON_OP);
  return prompted ? IfrAs<EFI_IFR_STATEMENT>(opcode) : nullptr;
}

size_t NumericWidth(const EFI_IFR_NUMERIC& numeric) { return size_t{1} << (numeric.Flags & EFI_IFR_NUMERIC_SIZE); }

enum class Limit { Minimum, Maximum, Step };

uint64_t NumericLimit(const IfrOp* opcode, Limit limit) {
  const auto* numeric = Match<EFI_IFR_NUMERIC>(opcode, EFI_IFR_NUMERIC_OP);
  if (!numeric) return 0;
  const size_t width = NumericWidth(*numeric);
  return IfrNumber(IfrTail<EFI_IFR_NUMERIC>(opcode), static_cast<size_t>(limit) * width, width);
}

}  // namespace

uint16_t GetQuestionPromptId(const IfrOp* opcode) {
  const auto* statement = AsPrompted(opcode);
  return statement ? statement->Prompt : 0;
}

uint16_t GetQuestionHelpId(const IfrOp* opcode) {
  if (const auto* text = Match<EFI_IFR_STATEMENT>(opcode, EFI_IFR_TEXT_OP)) return text->Help;
  const auto* statement = AsPrompted(opcode);
  return statement ? statement->Help : 0;
}

uint16_t GetTitleStringId(const IfrOp* opcode) {
  if (const auto* form = Match<EFI_IFR_FORM>(opcode, EFI_IFR_FORM_OP)) return form->FormTitle;
  if (const auto* subtitle = Match<EFI_IFR_STATEMENT>(opcode, EFI_IFR_SUBTITLE_OP)) return subtitle->Prompt;
  if (const auto* formSet = Match<EFI_IFR_FORM_SET>(opcode, EFI_IFR_FORM_SET_OP)) return formSet->FormSetTitle;
  return 0;
}

uint64_t GetQuestionMinimum(const IfrOp* opcode) {
  if (const auto* password = Match<EFI_IFR_PASSWORD>(opcode, EFI_IFR_PASSWORD_OP)) return password->MinSize;
  if (const auto* string = Match<EFI_IFR_STRING>(opcode, EFI_IFR_STRING_OP)) return string->MinSize;
  return NumericLimit(opcode, Limit::Minimum);
}

uint64_t GetQuestionMaximum(const IfrOp* opcode) {
  if (const auto* password = Match<EFI_IFR_PASSWORD>(opcode, EFI_IFR_PASSWORD_OP)) return password->MaxSize;
  if (const auto* string = Match<EFI_IFR_STRING>(opcode, EFI_IFR_STRING_OP)) return string->MaxSize;
  return NumericLimit(opcode, Limit::Maximum);
}

uint64_t GetNumericStep(const IfrOp* opcode) { return NumericLimit(opcode, Limit::Step); }

size_t GetQuestionWidth(const IfrOp* opcode) {
  switch (opcode ? opcode->OpCode : 0) {
    case EFI_IFR_ONE_OF_OP:
    case EFI_IFR_NUMERIC_OP: {
      const auto* numeric = IfrAs<EFI_IFR_NUMERIC>(opcode);
      return numeric ? NumericWidth(*numeric) : 0;
    }
    case EFI_IFR_CHECKBOX_OP: return 1;
    case EFI_IFR_PASSWORD_OP:
    case EFI_IFR_STRING_OP: return GetQuestionMaximum(opcode) * sizeof(char16_t);
    case EFI_IFR_DATE_OP: return sizeof(EFI_HII_DATE);
    case EFI_IFR_TIME_OP: return sizeof(EFI_HII_TIME);
    default: return 0;
  }
}

size_t GetControlValueWidth(const QuestionRecord& question) {
  if (question.controlType == CONTROL_TYPE_TEXT) return sizeof(EFI_IFR_TEXT::TextTwo);
  if (const auto* list = Match<EFI_IFR_ORDERED_LIST>(question.opcode, EFI_IFR_ORDERED_LIST_OP)) {
    return list->MaxContainers;
  }
  return GetQuestionWidth(question.opcode);
}

uint16_t GetQuestionVarOffset(const QuestionRecord& question) {
  const auto* header = IfrAs<EFI_IFR_QUESTION>(question.opcode);
  if (!header || !IsIfrQuestion(header->Header.OpCode)) return 0;
  const VariableRecord* variable = GetVariableRecord(question.variableIndex);
  return variable && variable->HasFlag(VARIABLE_FLAG_NAME_VALUE) ? 0 : header->VarStoreInfo;
}

uint8_t GetDateTimeStorage(const IfrOp* opcode) {
  const auto* date = Match<EFI_IFR_DATE>(opcode, EFI_IFR_DATE_OP);
  const auto* dateOrTime = date ? date : Match<EFI_IFR_TIME>(opcode, EFI_IFR_TIME_OP);
  return dateOrTime ? dateOrTime->Flags & EFI_IFR_STORAGE : EFI_IFR_STORAGE_NORMAL;
}

bool IsStoredInVariable(const QuestionRecord& question) {
  return question.opcode && IsIfrQuestion(question.opcode->OpCode) &&
         GetQuestionVarOffset(question) != NO_STORAGE_OFFSET &&
         GetDateTimeStorage(question.opcode) == EFI_IFR_STORAGE_NORMAL;
}

ControlType GetCheckboxControlType(const IfrOp* checkbox) {
  for (const IfrOp* op : IfrScope(checkbox)) {
    const auto* tag = Match<EFI_IFR_GUID>(op, EFI_IFR_GUID_OP);
    if (tag && EFI_GUID(tag->Guid) == SWITCH_TAG_GUID) return CONTROL_TYPE_SWITCH;
  }
  return CONTROL_TYPE_CHECKBOX;
}

MutableByteSpan CloneControlIfr(size_t extraOptions, QuestionRecord& question) {
  if (!question.opcode) return {};
  const bool conditional = question.condition && question.condition < question.opcode;
  const uint8_t* start = IfrBytes(conditional ? question.condition : question.opcode);
  const size_t conditionsSize = IfrBytes(question.opcode) - start;
  const size_t room =
      std::max(CLONED_QUESTION_SIZE, question.opcode->Length + sizeof(IfrOp)) + extraOptions * CLONED_OPTION_SIZE;

  Ref<IfrBuffer> clone = MakeRef<IfrBuffer>();
  clone->bytes = PoolBuffer::Zeroed(conditionsSize + room + IFR_TERMINATOR_SIZE);
  if (clone->bytes.empty()) return {};
  uint8_t* copy = clone->bytes.data();
  std::copy_n(start, conditionsSize + question.opcode->Length, copy);

  question.condition = conditional ? reinterpret_cast<const IfrOp*>(copy) : nullptr;
  question.opcode = reinterpret_cast<const IfrOp*>(copy + conditionsSize);
  question.ifr = std::move(clone);
  return {copy + conditionsSize, room};
}
