#include "engine/expressions/expression.h"

#include "engine/expressions/operand.h"
#include "engine/expressions/question_lookup.h"
#include "engine/expressions/string_operators.h"
#include "engine/hii/hii_protocols.h"
#include "engine/hii/hii_strings.h"
#include "engine/setup_data/question_ifr.h"
#include "engine/setup_data/setup_data.h"
#include "engine/variables/variable_cache.h"

namespace {

constexpr uint16_t UEFI_VERSION = 0x0231;
// Rules may refer to each other, and to themselves. The first limit bounds the stack, the second the time.
constexpr size_t MAX_RULE_DEPTH = 8;
constexpr size_t MAX_RULE_REFERENCES = 256;

bool IsId(const Operand& operand) { return operand.IsNumber() && operand.number <= UINT16_MAX; }

// What an expression and the rules that it refers to have in common.
struct Evaluation {
  const QuestionRecord& question;
  const IfrOp* check = nullptr;  // the INCONSISTENT_IF or NO_SUBMIT_IF being evaluated
  size_t ruleDepth = 0;
  size_t ruleReferences = 0;
  bool constantTrueSeen = false;
};

class Machine {
 public:
  explicit Machine(Evaluation& evaluation)
      : evaluation_(evaluation), handle_(evaluation.question.hiiHandle), pageIndex_(evaluation.question.pageIndex) {}

  // Runs from `op` up to the first opcode that is no part of an expression.
  EFI_STATUS Run(const IfrOp* op, Operand& result);
  size_t Consumed() const { return consumed_; }

 private:
  // Nothing when the opcode is no part of an expression.
  std::optional<EFI_STATUS> Execute(const IfrOp* op);
  std::optional<EFI_STATUS> ExecuteConstant(const IfrOp* op);
  std::optional<EFI_STATUS> ExecuteReference(const IfrOp* op);
  std::optional<EFI_STATUS> ExecuteOperator(const IfrOp* op);

  EFI_STATUS PushQuestion(uint16_t questionId, uint16_t pageIndex);
  EFI_STATUS PushThis();
  EFI_STATUS EqualsValue(const EFI_IFR_EQ_ID_VAL& op);
  EFI_STATUS EqualsQuestion(const EFI_IFR_EQ_ID_ID& op);
  EFI_STATUS EqualsAnyOf(const IfrOp* op);
  EFI_STATUS QuestionRef2();
  EFI_STATUS QuestionRef3(const IfrOp* op);
  std::optional<uint16_t> FindReferredPage(const IfrOp* op) const;
  EFI_STATUS StringRef2();
  EFI_STATUS RuleRef(uint8_t ruleId);
  EFI_STATUS Logic(uint8_t opCode);
  EFI_STATUS Comparison(uint8_t opCode);
  EFI_STATUS Arithmetic(uint8_t opCode);
  EFI_STATUS Unary(uint8_t opCode);
  EFI_STATUS ToBoolean();
  EFI_STATUS Conditional();

  Evaluation& evaluation_;
  EFI_HII_HANDLE handle_;
  uint16_t pageIndex_;
  OperandStack stack_;
  size_t consumed_ = 0;
  bool abandoned_ = false;  // the result is undefined, whatever follows
};

EFI_STATUS Machine::Run(const IfrOp* op, Operand& result) {
  for (; op; op = IfrNext(op)) {
    const std::optional<EFI_STATUS> status = Execute(op);
    if (!status) break;
    if (stack_.Underflowed()) return EFI_ACCESS_DENIED;
    if (IsError(*status) || abandoned_) return *status;
    consumed_ += op->Length;
  }
  if (op && op->OpCode == EFI_IFR_END_OP) consumed_ += op->Length;
  if (stack_.Empty()) return EFI_ACCESS_DENIED;
  Operand top = stack_.Pop();
  if (!stack_.Empty()) return EFI_INVALID_PARAMETER;
  result = std::move(top);
  return EFI_SUCCESS;
}

std::optional<EFI_STATUS> Machine::Execute(const IfrOp* op) {
  if (const auto status = ExecuteReference(op)) return status;
  if (const auto status = ExecuteConstant(op)) return status;
  if (const auto status = ExecuteOperator(op)) return status;
  return ApplyStringOperator(op, stack_, handle_);
}

std::optional<EFI_STATUS> Machine::ExecuteConstant(const IfrOp* op) {
  if (const auto constant = Operand::Constant(op)) return stack_.Push(*constant);
  switch (op->OpCode) {
    case EFI_IFR_TRUE_OP: evaluation_.constantTrueSeen = true; return stack_.Push(Operand::Boolean(true));
    case EFI_IFR_FALSE_OP: return stack_.Push(Operand::Boolean(false));
    case EFI_IFR_ZERO_OP: return stack_.Push({EFI_IFR_TYPE_NUM_SIZE_8, 0});
    case EFI_IFR_ONE_OP: return stack_.Push({EFI_IFR_TYPE_NUM_SIZE_8, 1});
    case EFI_IFR_ONES_OP: return stack_.Push(Operand::Number(~uint64_t{0}));
    case EFI_IFR_UNDEFINED_OP: return stack_.Push({});
    case EFI_IFR_VERSION_OP: return stack_.Push({EFI_IFR_TYPE_NUM_SIZE_16, UEFI_VERSION});
    case EFI_IFR_STRING_REF1_OP: return stack_.Push({EFI_IFR_TYPE_STRING, IfrAs<EFI_IFR_STRING_REF1>(op)->StringId});
    default: return std::nullopt;
  }
}

std::optional<EFI_STATUS> Machine::ExecuteReference(const IfrOp* op) {
  switch (op->OpCode) {
    case EFI_IFR_EQ_ID_VAL_OP: return EqualsValue(*IfrAs<EFI_IFR_EQ_ID_VAL>(op));
    case EFI_IFR_EQ_ID_ID_OP: return EqualsQuestion(*IfrAs<EFI_IFR_EQ_ID_ID>(op));
    case EFI_IFR_EQ_ID_VAL_LIST_OP: return EqualsAnyOf(op);
    case EFI_IFR_QUESTION_REF1_OP: return PushQuestion(IfrAs<EFI_IFR_QUESTION_REF1>(op)->QuestionId, pageIndex_);
    case EFI_IFR_QUESTION_REF2_OP: return QuestionRef2();
    case EFI_IFR_QUESTION_REF3_OP: return QuestionRef3(op);
    case EFI_IFR_THIS_OP: return PushThis();
    case EFI_IFR_STRING_REF2_OP: return StringRef2();
    case EFI_IFR_RULE_REF_OP: return RuleRef(IfrAs<EFI_IFR_RULE_REF>(op)->RuleId);
    default: return std::nullopt;
  }
}

std::optional<EFI_STATUS> Machine::ExecuteOperator(const IfrOp* op) {
  if (IsComparisonOperator(op->OpCode)) return Comparison(op->OpCode);
  if (IsArithmeticOperator(op->OpCode)) return Arithmetic(op->OpCode);
  switch (op->OpCode) {
    case EFI_IFR_AND_OP:
    case EFI_IFR_OR_OP: return Logic(op->OpCode);
    case EFI_IFR_NOT_OP:
    case EFI_IFR_BITWISE_NOT_OP:
    case EFI_IFR_LENGTH_OP:
    case EFI_IFR_DUP_OP: return Unary(op->OpCode);
    case EFI_IFR_TO_BOOLEAN_OP: return ToBoolean();
    case EFI_IFR_CONDITIONAL_OP: return Conditional();
    default: return std::nullopt;
  }
}

EFI_STATUS Machine::PushQuestion(uint16_t questionId, uint16_t pageIndex) {
  Operand value;
  const EFI_STATUS status = GetQuestionValueById(questionId, pageIndex, value);
  return IsError(status) ? status : stack_.Push(value);
}

// Inside a check, THIS is the question that is checked; only there does a STRING question give its text.
EFI_STATUS Machine::PushThis() {
  if (!evaluation_.check) return PushQuestion(evaluation_.question.questionId, pageIndex_);
  const QuestionRecord* checked = FindCheckedQuestion(evaluation_.check);
  if (!checked) return stack_.Push(Operand::Number(0));
  if (checked->controlType != CONTROL_TYPE_STRING) return PushQuestion(checked->questionId, pageIndex_);

  const size_t width = GetQuestionWidth(checked->opcode);
  std::u16string field(width / sizeof(char16_t), u'\0');
  const EFI_STATUS status =
      ReadVariablePart(checked->variableIndex, GetQuestionVarOffset(*checked), width, field.data());
  if (IsError(status)) return status;
  return field[0] == u'\0' ? EFI_NOT_STARTED : stack_.Push(Operand::Text(field.c_str()));
}

EFI_STATUS Machine::EqualsValue(const EFI_IFR_EQ_ID_VAL& op) {
  const EFI_STATUS status = PushQuestion(op.QuestionId, pageIndex_);
  return IsError(status) ? status : stack_.Push(Operand::Boolean(stack_.Pop().number == op.Value));
}

EFI_STATUS Machine::EqualsQuestion(const EFI_IFR_EQ_ID_ID& op) {
  EFI_STATUS status = PushQuestion(op.QuestionId, pageIndex_);
  if (!IsError(status)) status = PushQuestion(op.QuestionId2, pageIndex_);
  return IsError(status) ? status : Comparison(EFI_IFR_EQUAL_OP);
}

EFI_STATUS Machine::EqualsAnyOf(const IfrOp* op) {
  const auto& list = *IfrAs<EFI_IFR_EQ_ID_VAL_LIST>(op);
  const EFI_STATUS status = PushQuestion(list.QuestionId, pageIndex_);
  if (IsError(status)) return status;
  const auto value = static_cast<uint16_t>(stack_.Pop().number);
  const auto values = IfrTail<EFI_IFR_EQ_ID_VAL_LIST>(op);
  bool found = false;
  for (size_t i = 0; i < list.ListLength && i < values.size() / sizeof(value); ++i) {
    found |= IfrNumber(values, i * sizeof(value), sizeof(value)) == value;
  }
  return stack_.Push(Operand::Boolean(found));
}

EFI_STATUS Machine::QuestionRef2() {
  const Operand id = stack_.Pop();
  return IsId(id) ? PushQuestion(id.number, pageIndex_) : EFI_NOT_FOUND;
}

EFI_STATUS Machine::QuestionRef3(const IfrOp* op) {
  const Operand id = stack_.Pop();
  if (!IsId(id)) return EFI_NOT_FOUND;
  const std::optional<uint16_t> page = FindReferredPage(op);
  abandoned_ = !page;
  return page ? PushQuestion(id.number, *page) : EFI_SUCCESS;
}

// Nothing when the device path fits more than one top-level page.
std::optional<uint16_t> Machine::FindReferredPage(const IfrOp* op) const {
  const auto* byGuid = IfrAs<EFI_IFR_QUESTION_REF3_3>(op);
  if (byGuid && EFI_GUID(byGuid->Guid) != EFI_GUID{}) {
    if (const auto page = FindFormSetByGuid(byGuid->Guid)) return page;
  }
  const auto* byPath = IfrAs<EFI_IFR_QUESTION_REF3_2>(op);
  const auto path = byPath && byPath->DevicePath != 0 ? FindHiiString(handle_, byPath->DevicePath) : std::nullopt;
  if (!path) return pageIndex_;

  std::optional<uint16_t> match;
  for (size_t i = 0; const PageRecord* page = GetPageByIndex(i); ++i) {
    // A dynamic page stays the top of its form set after it has been given a parent.
    const bool topLevel = page->parentIndex == 0 || page->HasFlag(PAGE_FLAG_DYNAMIC);
    if (!page->IsLive() || !topLevel || GetHiiHandleDevicePathText(page->hiiHandle) != path) continue;
    if (match) return std::nullopt;
    match = i;
  }
  return match.value_or(pageIndex_);
}

EFI_STATUS Machine::StringRef2() {
  const Operand id = stack_.Pop();
  if (!IsId(id)) return EFI_NOT_FOUND;
  const Operand string = {EFI_IFR_TYPE_STRING, id.number};
  return stack_.Push(string.TextIn(handle_) ? string : Operand::Text(u""));
}

EFI_STATUS Machine::RuleRef(uint8_t ruleId) {
  const QuestionRecord* rule = FindRule(ruleId, pageIndex_);
  if (!rule) return stack_.Push({});
  if (evaluation_.ruleDepth == MAX_RULE_DEPTH || ++evaluation_.ruleReferences > MAX_RULE_REFERENCES) return EFI_ABORTED;
  Operand result;
  ++evaluation_.ruleDepth;
  const EFI_STATUS status = Machine(evaluation_).Run(rule->condition, result);
  --evaluation_.ruleDepth;
  return IsError(status) ? status : stack_.Push(std::move(result));
}

EFI_STATUS Machine::Logic(uint8_t opCode) {
  const Operand right = stack_.Pop();
  const Operand left = stack_.Pop();
  if (!left.IsBoolean() || !right.IsBoolean()) return EFI_INVALID_PARAMETER;
  const bool result = opCode == EFI_IFR_AND_OP ? left.number && right.number : left.number || right.number;
  return stack_.Push(Operand::Boolean(result));
}

EFI_STATUS Machine::Comparison(uint8_t opCode) {
  const Operand right = stack_.Pop();
  const Operand left = stack_.Pop();
  const std::optional<bool> result = ApplyComparison(opCode, left, right, handle_);
  return result ? stack_.Push(Operand::Boolean(*result)) : EFI_INVALID_PARAMETER;
}

EFI_STATUS Machine::Arithmetic(uint8_t opCode) {
  const Operand right = stack_.Pop();
  const Operand left = stack_.Pop();
  if (!left.IsScalar() || !right.IsScalar()) return EFI_INVALID_PARAMETER;
  const std::optional<uint64_t> result = ApplyArithmetic(opCode, left.number, right.number);
  return result ? stack_.Push(Operand::Number(*result)) : EFI_INVALID_PARAMETER;
}

EFI_STATUS Machine::Unary(uint8_t opCode) {
  const Operand value = stack_.Pop();
  switch (opCode) {
    case EFI_IFR_NOT_OP:
      return value.IsBoolean() ? stack_.Push(Operand::Boolean(!value.number)) : EFI_INVALID_PARAMETER;
    case EFI_IFR_BITWISE_NOT_OP:
      return value.IsScalar() ? stack_.Push(Operand::Number(~value.number)) : EFI_INVALID_PARAMETER;
    case EFI_IFR_LENGTH_OP: {
      const auto text = value.IsString() ? value.TextIn(handle_) : std::nullopt;
      return text ? stack_.Push(Operand::Number(text->size())) : EFI_INVALID_PARAMETER;
    }
    default: {
      const EFI_STATUS status = stack_.Push(value);
      return IsError(status) ? status : stack_.Push(value);
    }
  }
}

EFI_STATUS Machine::ToBoolean() {
  const Operand value = stack_.Pop();
  if (value.IsScalar()) return stack_.Push(Operand::Boolean(value.number != 0));
  if (!value.IsString()) return stack_.Push(value);
  const auto text = value.TextIn(handle_);
  if (!text) return EFI_INVALID_PARAMETER;
  return stack_.Push(text == u"true" || text == u"false" ? Operand::Boolean(text == u"true") : Operand{});
}

// The top operand is the one for TRUE. The map evaluator has them the other way round, and forms rely on each.
EFI_STATUS Machine::Conditional() {
  const Operand ifTrue = stack_.Pop();
  const Operand ifFalse = stack_.Pop();
  const Operand condition = stack_.Pop();
  return condition.IsBoolean() ? stack_.Push(condition.number ? ifTrue : ifFalse) : EFI_INVALID_PARAMETER;
}

}  // namespace

ExpressionResult EvaluateExpression(const QuestionRecord& question, const IfrOp* start) {
  if (!start || !(IsIfrCondition(start->OpCode) || start->OpCode == EFI_IFR_VALUE_OP)) return {};
  const bool isCheck = start->OpCode == EFI_IFR_INCONSISTENT_IF_OP || start->OpCode == EFI_IFR_NO_SUBMIT_IF_OP;
  Evaluation evaluation{question, isCheck ? start : nullptr};
  Machine machine(evaluation);
  Operand result;
  const EFI_STATUS status = machine.Run(IfrNext(start), result);
  return {status, result.ToHiiValue(question.hiiHandle), start->Length + machine.Consumed(),
          evaluation.constantTrueSeen};
}
