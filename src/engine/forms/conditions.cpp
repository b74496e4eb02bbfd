#include "engine/forms/conditions.h"

#include "engine/expressions/expression.h"
#include "engine/expressions/question_lookup.h"
#include "engine/hii/hii_strings.h"
#include "engine/setup_data/access.h"
#include "engine/setup_data/setup_data.h"
#include "platform/firmware.h"
#include "platform/uefi/post_services.h"
#include "strings/forms.h"

namespace {

// What a record's access bits do at the restricted access level.
constexpr uint8_t ACCESS_BITS_READ_ONLY = 2;
constexpr uint8_t ACCESS_BITS_HIDDEN = 3;

ConditionState StateWhenTrue(const IfrOp* op) {
  switch (op->OpCode) {
    case EFI_IFR_SUPPRESS_IF_OP:
    case EFI_IFR_DISABLE_IF_OP: return COND_SUPPRESS;
    case EFI_IFR_GRAY_OUT_IF_OP: return COND_GRAYOUT;
    case EFI_IFR_INCONSISTENT_IF_OP: return COND_INCONSISTENT;
    case EFI_IFR_NO_SUBMIT_IF_OP: return COND_NOSUBMIT;
    default: return COND_NONE;
  }
}

bool IsCheck(ConditionState state) { return state == COND_INCONSISTENT || state == COND_NOSUBMIT; }

// COND_NONE unless `op` is a condition that holds. Notes in `trueSeen` when a TRUE opcode took part.
ConditionState StateOf(const QuestionRecord& question, const IfrOp* op, bool& trueSeen) {
  const ExpressionResult result = EvaluateExpression(question, op);
  trueSeen = trueSeen || result.constantTrueSeen;
  const bool holds =
      !IsError(result.status) && result.value.Type <= EFI_IFR_TYPE_BOOLEAN && result.value.Value.u64 != 0;
  return holds ? StateWhenTrue(op) : COND_NONE;
}

// The scopes, outermost first, that open from `first` on and are still open at `position`. A check has no position of
// its own: for it the list ends with the first check met. The walk never reads past the position, because the IFR of
// a cloned question ends there.
std::vector<const IfrOp*> FindEnclosingScopes(const IfrOp* first, const IfrOp* position) {
  std::vector<const IfrOp*> scopes;
  for (const IfrOp* op = first; op && (!position || op < position); op = IfrNext(op)) {
    if (op->OpCode == EFI_IFR_END_OP && !scopes.empty()) scopes.pop_back();
    if (op->Scope) scopes.push_back(op);
    if (!position && (scopes.empty() || IsCheck(StateWhenTrue(op)))) break;
  }
  return scopes;
}

ConditionState Combine(ConditionState inner, ConditionState outer) {
  if (inner == COND_SUPPRESS || (inner == COND_GRAYOUT && outer == COND_NONE)) return inner;
  return outer;
}

void RunMapExpressions(const QuestionRecord& question) {
  for (const IfrOp* op : IfrScope(question.opcode)) {
    const IfrOp* next = IfrNext(op);
    if (op->OpCode == EFI_IFR_READ_OP) {
      const EFI_HII_VALUE value = EvaluateMapExpression(next, question);
      if (value.Type != EFI_IFR_TYPE_UNDEFINED)
        SetQuestionValue(question.questionId, question.pageIndex, value.Value.u64);
    } else if (op->OpCode == EFI_IFR_WRITE_OP) {
      EvaluateMapExpression(next, question);
    } else if (op->OpCode == EFI_IFR_DEFAULT_OP && next && next->OpCode == EFI_IFR_VALUE_OP) {
      EvaluateMapExpression(IfrNext(next), question);
    }
  }
}

ConditionState StateByAccess(uint8_t accessBits) {
  if (Security().accessLevel != ACCESS_RESTRICTED) return COND_NONE;
  if (accessBits == ACCESS_BITS_HIDDEN) return COND_SUPPRESS;
  return accessBits == ACCESS_BITS_READ_ONLY ? COND_GRAYOUT : COND_NONE;
}

bool ShowFirstFailedCheck(const PageRecord& page, ControlType type, ConditionState failed, uint16_t titleId) {
  if (!page.IsLive()) return false;
  for (const QuestionRecord* check : page.questions) {
    if (check->controlType != type || EvaluateControlCondition(*check) != failed) continue;
    auto* post = LocateProtocol<PostServicesProtocol>();
    if (!post) return false;
    const uint16_t errorId = IfrAs<EFI_IFR_INCONSISTENT_IF>(check->condition)->Error;
    const std::u16string message = errorId == INVALID_STRING_ID ? u"" : GetHiiString(check->hiiHandle, errorId);
    uint8_t answer = 0;
    post->ShowMessageBox(GetHiiString(titleId).c_str(), message.c_str(), MESSAGE_BOX_OK, &answer);
    return true;
  }
  return false;
}

ConditionState StateAt(const QuestionRecord& question, const IfrOp* condition, const IfrOp* position, bool& trueSeen) {
  if (!condition) return COND_NONE;
  const ConditionState first = StateOf(question, condition, trueSeen);
  if (first == COND_SUPPRESS || IsCheck(first)) return first;

  const std::vector<const IfrOp*> scopes = FindEnclosingScopes(condition, position);
  ConditionState state = COND_NONE;
  for (auto scope = scopes.rbegin(); scope != scopes.rend(); ++scope) {
    state = Combine(state, *scope == condition ? first : StateOf(question, *scope, trueSeen));
  }
  return state;
}

}  // namespace

ConditionState EvaluateConditionAt(const QuestionRecord& question, const IfrOp* condition, const IfrOp* position) {
  bool trueSeen = false;
  return StateAt(question, condition, position, trueSeen);
}

ConditionOutcome JudgeControlCondition(const QuestionRecord& question) {
  if (question.HasFlag(QUESTION_FLAG_MAP_EXPRESSIONS)) RunMapExpressions(question);
  ConditionOutcome outcome;
  const ConditionState state = StateAt(question, question.condition, question.opcode, outcome.constantTrueSeen);
  outcome.state = question.AccessBits() != 0 ? StateByAccess(question.AccessBits()) : state;
  return outcome;
}

ConditionState EvaluateControlCondition(const QuestionRecord& question) {
  return JudgeControlCondition(question).state;
}

bool CheckInconsistentIf(const PageRecord& page) {
  return ShowFirstFailedCheck(page, CONTROL_TYPE_INCONSISTENT, COND_INCONSISTENT, STR_INCONSISTENCY_ERROR);
}

bool CheckNoSubmitIf() {
  for (size_t i = 0; const PageRecord* page = GetPageByIndex(i); ++i) {
    if (ShowFirstFailedCheck(*page, CONTROL_TYPE_NO_SUBMIT, COND_NOSUBMIT, STR_SUBMIT_ERROR)) return true;
  }
  return false;
}
