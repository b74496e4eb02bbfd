#include "engine/setup_data/condition_ifr.h"

#include <algorithm>

#include "engine/setup_data/setup_data.h"

namespace {

// The EQ_ID_VAL or EQ_ID_VAL_LIST that opens a SUPPRESS_IF's or GRAY_OUT_IF's expression, perhaps after a NOT.
const IfrOp* LeadingCompare(const IfrOp* condition) {
  if (!condition) return nullptr;
  if (condition->OpCode != EFI_IFR_SUPPRESS_IF_OP && condition->OpCode != EFI_IFR_GRAY_OUT_IF_OP) return nullptr;
  const IfrOp* op = IfrNext(condition);
  if (op && op->OpCode == EFI_IFR_NOT_OP) op = IfrNext(op);
  if (!IfrAs<EFI_IFR_EQ_ID_VAL>(op)) return nullptr;
  return op->OpCode == EFI_IFR_EQ_ID_VAL_OP || op->OpCode == EFI_IFR_EQ_ID_VAL_LIST_OP ? op : nullptr;
}

uint16_t ComparedValue(const IfrOp* compare) {
  if (compare->OpCode == EFI_IFR_EQ_ID_VAL_OP) return IfrAs<EFI_IFR_EQ_ID_VAL>(compare)->Value;
  return static_cast<uint16_t>(IfrNumber(IfrTail<EFI_IFR_EQ_ID_VAL_LIST>(compare), 0, sizeof(uint16_t)));
}

std::optional<uint32_t> TestedVariable(const QuestionRecord& question, const IfrOp* compare) {
  const uint16_t testedId = IfrAs<EFI_IFR_QUESTION_REF1>(compare)->QuestionId;
  const auto variableOnPage = [testedId](size_t page) -> std::optional<uint32_t> {
    const auto control = FindPageControlByQuestionId(page, testedId);
    if (!control) return std::nullopt;
    return GetPageQuestion(page, *control)->variableIndex;
  };
  if (const auto variable = variableOnPage(question.pageIndex)) return variable;

  // The record's own handle will not do: a language question's texts are moved into the driver's package.
  const PageRecord* ownPage = GetPageByIndex(question.pageIndex);
  for (size_t page = 0; ownPage && page < GetPageCount(); ++page) {
    if (page == question.pageIndex || GetPageByIndex(page)->hiiHandle != ownPage->hiiHandle) continue;
    if (const auto variable = variableOnPage(page)) return variable;
  }
  return std::nullopt;
}

// The opcodes whose scopes are open at the question, from its first condition inwards.
std::vector<const IfrOp*> EnclosingScopes(const QuestionRecord& question) {
  if (!question.opcode) return {question.condition};
  std::vector<const IfrOp*> open;
  for (const IfrOp* op = question.condition; op && op < question.opcode; op = IfrNext(op)) {
    if (op->OpCode == EFI_IFR_END_OP) {
      if (!open.empty()) open.pop_back();
    } else if (op->Scope) {
      open.push_back(op);
    }
  }
  return open;
}

const SpecialControl* FindSpecialControl(uint32_t variableIndex) {
  const VariableRecord* variable = GetVariableRecord(variableIndex);
  if (!variable) return nullptr;
  const auto& controls = BuildTimeSetupData().specialControls;
  const auto found = std::ranges::find(controls, variable->guid, &SpecialControl::guid);
  return found == controls.end() ? nullptr : &*found;
}

}  // namespace

std::optional<uint16_t> GetSuppressIfValue(const IfrOp* suppressIf, const IfrOp* position) {
  if (!suppressIf || suppressIf->OpCode != EFI_IFR_SUPPRESS_IF_OP) return std::nullopt;
  const IfrOp* last = suppressIf;
  for (const IfrOp* op : IfrScope(suppressIf)) {
    if (op == position) {
      const auto* compare = IfrAs<EFI_IFR_EQ_ID_VAL>(FindInIfrScope(last, EFI_IFR_EQ_ID_VAL_OP));
      if (!compare) break;
      return uint16_t{compare->Value};
    }
    if (op->OpCode == EFI_IFR_SUPPRESS_IF_OP) last = op;
  }
  return std::nullopt;
}

size_t GetOpcodeScopeLength(const IfrOp* condition) {
  const IfrOp* end = condition && IsIfrCondition(condition->OpCode) ? IfrScopeEnd(condition) : nullptr;
  return end ? IfrBytes(end) + end->Length - IfrBytes(condition) : 0;
}

uint32_t GetConditionVarIndex(const QuestionRecord& question) {
  const IfrOp* compare = LeadingCompare(question.condition);
  return compare ? TestedVariable(question, compare).value_or(0) : 0;
}

std::optional<SpecialCondition> FindConditionControlData(const QuestionRecord& question) {
  if (!question.condition) return std::nullopt;
  for (const IfrOp* scope : EnclosingScopes(question)) {
    const IfrOp* compare = LeadingCompare(scope);
    const std::optional<uint32_t> variable = compare ? TestedVariable(question, compare) : std::nullopt;
    if (const SpecialControl* control = variable ? FindSpecialControl(*variable) : nullptr) {
      return SpecialCondition{control, compare, *variable, ComparedValue(compare)};
    }
  }
  return std::nullopt;
}

uint16_t GetConditionCompareValue(const QuestionRecord& question) {
  const auto special = FindConditionControlData(question);
  return special ? special->key : NO_COMPARE_VALUE;
}
