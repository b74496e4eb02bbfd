#include "engine/forms/question_scope.h"

#include <algorithm>

#include "engine/expressions/operand.h"
#include "engine/hii/hii_strings.h"
#include "engine/setup_data/question_ifr.h"

namespace {

// The id that this platform's forms give their manufacturing default store.
constexpr uint16_t MANUFACTURING_STORE_ID = 0x20;
constexpr size_t MAX_DEFAULTS_PER_QUESTION = UINT8_MAX;
constexpr size_t REFRESH_TICKS_PER_SECOND = 5;

void SetRefreshInterval(QuestionRecord& question, size_t ticks) {
  question.flags &= ~QUESTION_REFRESH_MASK;
  question.flags |= std::min<size_t>(ticks, UINT8_MAX) << QUESTION_REFRESH_SHIFT;
}

size_t ListElementWidth(const IfrOp* list) {
  const auto* option = IfrAs<EFI_IFR_ONE_OF_OPTION>(FindInIfrScope(list, EFI_IFR_ONE_OF_OPTION_OP));
  return option && option->Type <= EFI_IFR_TYPE_NUM_SIZE_64 ? GetIfrTypeWidth(option->Type) : 1;
}

// A list without a DEFAULT starts in the order of its options. Zeroes would empty it when defaults are loaded.
std::vector<uint8_t> OptionsInOrder(const IfrOp* list) {
  const size_t width = ListElementWidth(list);
  std::vector<uint8_t> order;
  for (const IfrOp* op : IfrScope(list)) {
    if (op->OpCode != EFI_IFR_ONE_OF_OPTION_OP) continue;
    const uint64_t value = IfrNumber(IfrTail<EFI_IFR_ONE_OF_OPTION>(op), 0, width);
    order.insert(order.end(), BytesOf(value).begin(), BytesOf(value).begin() + width);
  }
  return order;
}

void ReadQuestionOpcode(QuestionRecord& question) {
  const IfrOp* op = question.opcode;
  const uint8_t flags = IfrAs<EFI_IFR_QUESTION>(op)->QuestionFlags;
  if (flags & EFI_IFR_FLAG_READ_ONLY) question.flags |= QUESTION_FLAG_READ_ONLY;
  if (flags & EFI_IFR_FLAG_CALLBACK) question.flags |= QUESTION_FLAG_CALLBACK;
  if (flags & EFI_IFR_FLAG_RESET_REQUIRED) question.flags |= QUESTION_FLAG_RESET_REQUIRED;

  // Questions of the other kinds get a width only with a DEFAULT, so that loading defaults leaves them alone.
  switch (op->OpCode) {
    case EFI_IFR_ONE_OF_OP:
    case EFI_IFR_NUMERIC_OP: question.width = GetDeclaredValueWidth(op); break;
    case EFI_IFR_CHECKBOX_OP: {
      const uint8_t checked = IfrAs<EFI_IFR_CHECKBOX>(op)->Flags;
      question.width = sizeof(BOOLEAN);
      question.standardDefault = {(checked & EFI_IFR_CHECKBOX_DEFAULT) != 0};
      question.manufacturingDefault = {(checked & EFI_IFR_CHECKBOX_DEFAULT_MFG) != 0};
      break;
    }
    case EFI_IFR_ORDERED_LIST_OP:
      question.width = GetDeclaredValueWidth(op);
      question.manufacturingDefault = question.standardDefault = OptionsInOrder(op);
      break;
    case EFI_IFR_DATE_OP:
    case EFI_IFR_TIME_OP:
      if (GetDateTimeStorage(op) == EFI_IFR_STORAGE_TIME) SetRefreshInterval(question, REFRESH_TICKS_PER_SECOND);
      break;
  }
}

void ReadOption(QuestionRecord& question, const IfrOp* op) {
  const auto& option = *IfrAs<EFI_IFR_ONE_OF_OPTION>(op);
  if (question.controlType == CONTROL_TYPE_ORDERED_LIST) return;
  if (!(option.Flags & (EFI_IFR_OPTION_DEFAULT | EFI_IFR_OPTION_DEFAULT_MFG))) return;
  const auto value = ConvertIfrDefaultValue(question, option.Type, IfrTail<EFI_IFR_ONE_OF_OPTION>(op));
  if (option.Flags & EFI_IFR_OPTION_DEFAULT) question.standardDefault = value;
  if (option.Flags & EFI_IFR_OPTION_DEFAULT_MFG) question.manufacturingDefault = value;
}

// The constant, when a VALUE's expression is nothing more.
std::optional<Operand> SoleConstant(const IfrOp* value) {
  if (!value->Scope) return std::nullopt;
  const IfrOp* first = IfrNext(value);
  const auto constant = Operand::Constant(first);
  return constant && IfrNext(first)->OpCode == EFI_IFR_END_OP ? constant : std::nullopt;
}

void ReadDefault(QuestionRecord& question, const IfrOp* op) {
  const auto& header = *IfrAs<EFI_IFR_DEFAULT>(op);
  std::vector<uint8_t> value;
  if (const IfrOp* expression = FindInIfrScope(op, EFI_IFR_VALUE_OP)) {
    if (const auto constant = SoleConstant(expression)) {
      value = ConvertIfrDefaultValue(question, constant->type, BytesOf(constant->number));
    } else {
      question.flags |= QUESTION_FLAG_DEFAULT_EXPRESSION;
    }
  } else {
    value = ConvertIfrDefaultValue(question, header.Type, IfrTail<EFI_IFR_DEFAULT>(op));
    if (header.Type == EFI_IFR_TYPE_OTHER) question.flags |= QUESTION_FLAG_DEFAULT_EXPRESSION;
  }

  if (!value.empty()) {
    question.width = value.size();
    if (header.DefaultId == EFI_HII_DEFAULT_CLASS_STANDARD) question.standardDefault = value;
    if (header.DefaultId == MANUFACTURING_STORE_ID) question.manufacturingDefault = value;
  }
  question.defaults.push_back({header.DefaultId, std::move(value)});
}

void ReadScopeOpcode(QuestionRecord& question, const IfrOp* op, bool standardMap) {
  switch (op->OpCode) {
    case EFI_IFR_ONE_OF_OPTION_OP: ReadOption(question, op); break;
    case EFI_IFR_DEFAULT_OP:
      if (question.defaults.size() < MAX_DEFAULTS_PER_QUESTION) ReadDefault(question, op);
      break;
    case EFI_IFR_LOCKED_OP: question.flags |= QUESTION_FLAG_READ_ONLY; break;
    case EFI_IFR_REFRESH_OP:
      SetRefreshInterval(question, IfrAs<EFI_IFR_REFRESH>(op)->RefreshInterval * REFRESH_TICKS_PER_SECOND);
      break;
    case EFI_IFR_REFRESH_ID_OP: question.flags |= QUESTION_FLAG_REFRESH_ID; break;
    case EFI_IFR_VARSTORE_DEVICE_OP: question.devicePathId = IfrAs<EFI_IFR_VARSTORE_DEVICE>(op)->DevicePath; break;
    case EFI_IFR_MAP_OP:
    case EFI_IFR_READ_OP:
    case EFI_IFR_WRITE_OP:
      if (standardMap) question.flags |= QUESTION_FLAG_MAP_EXPRESSIONS;
      break;
  }
}

}  // namespace

size_t GetDeclaredValueWidth(const IfrOp* question) {
  switch (question->OpCode) {
    case EFI_IFR_ORDERED_LIST_OP:
      return IfrAs<EFI_IFR_ORDERED_LIST>(question)->MaxContainers * ListElementWidth(question);
    case EFI_IFR_REF_OP: return IfrAs<EFI_IFR_REF>(question) ? 0 : sizeof(EFI_HII_REF);
    default: return GetQuestionWidth(question);
  }
}

std::vector<uint8_t> ConvertIfrDefaultValue(const QuestionRecord& question, uint8_t type, ByteSpan value) {
  if (!question.opcode || question.controlType == CONTROL_TYPE_PASSWORD) return {};
  const bool isText = question.controlType == CONTROL_TYPE_STRING;
  if (isText != (type == EFI_IFR_TYPE_STRING) && type != EFI_IFR_TYPE_BUFFER) return {};

  std::optional<std::u16string> text;
  if (type == EFI_IFR_TYPE_STRING) {
    text = FindHiiString(question.hiiHandle, IfrNumber(value, 0, sizeof(EFI_STRING_ID)));
    if (!text) return {};
    value = BytesIn(*text);
  } else if (type != EFI_IFR_TYPE_BUFFER && type != EFI_IFR_TYPE_REF) {
    value = value.first(std::min(value.size(), GetIfrTypeWidth(type)));
    if (value.empty()) return {};
  }
  std::vector<uint8_t> bytes(value.begin(), value.end());
  bytes.resize(GetDeclaredValueWidth(question.opcode));
  return bytes;
}

void ParseQuestionScope(QuestionRecord& question, bool standardMap) {
  if (IsIfrQuestion(question.opcode->OpCode)) ReadQuestionOpcode(question);
  for (const IfrOp* op : IfrScope(question.opcode)) ReadScopeOpcode(question, op, standardMap);
  question.standardDefault.resize(question.width);
  question.manufacturingDefault.resize(question.width);
}
