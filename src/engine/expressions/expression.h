// The two stack machines that evaluate IFR expressions. Each evaluation has stacks of its own, so a refresh event may
// start one while another runs.
#pragma once

#include "engine/setup_data/records.h"

struct ExpressionResult {
  EFI_STATUS status = EFI_SUCCESS;
  EFI_HII_VALUE value = {EFI_IFR_TYPE_OTHER, {}};  // this evaluator's undefined value
  size_t consumed = 0;                             // bytes of IFR, also after a failure
  // A TRUE opcode was evaluated, here or in a rule: the setup tree tells questions hidden for good by it.
  bool constantTrueSeen = false;
};

// Evaluates the expression of `start`, a condition or a VALUE; any other opcode gives the undefined value. `question`
// supplies the package of the strings, the page on which questions are looked for first, and the meaning of THIS.
ExpressionResult EvaluateExpression(const QuestionRecord& question, const IfrOp* start);

// The reduced evaluator for questions of a FORM_MAP form: evaluates `first` and its scope. Skips the opcodes it does
// not know, and gives EFI_IFR_TYPE_UNDEFINED when there is no result.
EFI_HII_VALUE EvaluateMapExpression(const IfrOp* first, const QuestionRecord& question);
