#include <algorithm>

#include "engine/expressions/expression.h"
#include "engine/expressions/operand.h"
#include "engine/expressions/question_lookup.h"
#include "engine/hii/hii_strings.h"
#include "engine/setup_data/setup_data.h"
#include "engine/variables/variable_cache.h"

namespace {

const Operand UNDEFINED = {EFI_IFR_TYPE_UNDEFINED};

struct Place {
  uint32_t variableIndex;
  size_t offset;
  size_t width;
};

// What a GET or SET addresses; nothing when the package has no such varstore, or the place lies outside it.
std::optional<Place> FindPlace(const EFI_IFR_GET& access, EFI_HII_HANDLE handle) {
  const size_t width = GetIfrTypeWidth(access.VarStoreType);
  for (uint32_t i = 0; const VariableRecord* variable = GetVariableRecord(i); ++i) {
    if (variable->hiiHandle != handle || variable->varStoreId != access.VarStoreId) continue;
    if (!variable->HasFlag(VARIABLE_FLAG_NAME_VALUE)) {
      if (variable->size != 0 && access.VarStoreInfo + width > variable->size) return std::nullopt;
      return Place{i, access.VarStoreInfo, width};
    }
    if (FindHiiString(handle, access.VarStoreInfo) == variable->name) return Place{i, 0, width};
  }
  return std::nullopt;
}

class MapMachine {
 public:
  explicit MapMachine(const QuestionRecord& question) : question_(question) {}

  Operand Run(const IfrOp* first) {
    const IfrOp* last = IfrScopeEnd(first);
    for (const IfrOp* op = first; op && op <= last; op = op->OpCode == EFI_IFR_MAP_OP ? IfrSkip(op) : IfrNext(op)) {
      if (!Execute(op)) return UNDEFINED;
    }
    return stack_.Empty() ? UNDEFINED : stack_.Pop();
  }

 private:
  // False when the result is undefined whatever follows.
  bool Execute(const IfrOp* op) {
    if (const auto constant = Operand::Constant(op)) return Push(*constant);
    if (IsComparisonOperator(op->OpCode) || IsArithmeticOperator(op->OpCode)) return ApplyMapOperator(op->OpCode);
    switch (op->OpCode) {
      case EFI_IFR_GET_OP: return Get(*IfrAs<EFI_IFR_GET>(op));
      case EFI_IFR_SET_OP: return Set(*IfrAs<EFI_IFR_SET>(op));
      case EFI_IFR_MAP_OP: return Map(op);
      case EFI_IFR_THIS_OP: return This();
      case EFI_IFR_CONDITIONAL_OP: return Conditional();
      case EFI_IFR_UNDEFINED_OP: return false;
      default: return true;
    }
  }

  bool Push(const Operand& operand) { return !stack_.Underflowed() && !IsError(stack_.Push(operand)); }

  bool Get(const EFI_IFR_GET& access) {
    const std::optional<Place> place = FindPlace(access, question_.hiiHandle);
    if (!place) return true;
    Operand value = {access.VarStoreType};
    return !IsError(ReadVariablePart(place->variableIndex, place->offset, place->width, &value.number)) && Push(value);
  }

  bool Set(const EFI_IFR_SET& access) {
    const std::optional<Place> place = FindPlace(access, question_.hiiHandle);
    if (!place) return true;
    const Operand value = stack_.Pop();
    if (stack_.Underflowed()) return false;
    if (value.type != UNDEFINED.type)
      WriteVariablePart(place->variableIndex, place->offset, place->width, &value.number);
    return Push(value);
  }

  // The scope holds pairs of constants, a match and its result. When none fits, the last match is the result.
  bool Map(const IfrOp* map) {
    const Operand value = stack_.Pop();
    Operand match = UNDEFINED;
    bool expectsMatch = true;
    for (const IfrOp* op : IfrScope(map)) {
      const Operand constant = Operand::Constant(op).value_or(UNDEFINED);
      if (expectsMatch) {
        match = constant;
      } else if (CompareHiiValues(value, match, nullptr) == 0) {
        return Push(constant);
      }
      expectsMatch = !expectsMatch;
    }
    return Push(match);
  }

  bool This() {
    Operand value;
    return !IsError(GetQuestionValueById(question_.questionId, question_.pageIndex, value)) && Push(value);
  }

  // The top operand is the one for false, unlike in the full evaluator.
  bool Conditional() {
    const Operand ifFalse = stack_.Pop();
    const Operand ifTrue = stack_.Pop();
    return Push(static_cast<uint8_t>(stack_.Pop().number) ? ifTrue : ifFalse);
  }

  bool ApplyMapOperator(uint8_t opCode) {
    const Operand right = stack_.Pop();
    const Operand left = stack_.Pop();
    if (IsComparisonOperator(opCode)) {
      const std::optional<bool> holds = ApplyComparison(opCode, left, right, nullptr);
      return !holds || Push({EFI_IFR_TYPE_NUM_SIZE_8, *holds});
    }
    if (!left.IsScalar() || !right.IsScalar()) return Push(Operand::Number(0));
    const std::optional<uint64_t> result = ApplyArithmetic(opCode, left.number, right.number);
    return result && Push(Operand::Number(*result));
  }

  const QuestionRecord& question_;
  OperandStack stack_;
};

}  // namespace

EFI_HII_VALUE EvaluateMapExpression(const IfrOp* first, const QuestionRecord& question) {
  return (first ? MapMachine(question).Run(first) : UNDEFINED).ToHiiValue(question.hiiHandle);
}
