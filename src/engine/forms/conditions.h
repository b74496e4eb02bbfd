// Whether a question is shown, hidden or greyed out, and the checks that keep a page from being left or saved.
#pragma once

#include "engine/setup_data/records.h"

enum ConditionState : uint8_t {
  COND_NONE = 0,
  COND_SUPPRESS = 1,
  COND_GRAYOUT = 3,
  COND_INCONSISTENT = 4,
  COND_NOSUBMIT = 5,
};

// An expression that fails counts as false. A record with access bits is judged by the access level alone.
ConditionState EvaluateControlCondition(const QuestionRecord& question);

// The state, and whether a TRUE opcode took part in any of the conditions: a question that such a condition
// suppresses is hidden for good, not for now.
struct ConditionOutcome {
  ConditionState state = COND_NONE;
  bool constantTrueSeen = false;
};
ConditionOutcome JudgeControlCondition(const QuestionRecord& question);

// The state of `position`, such as one of the question's options, under the conditions from `condition` on.
ConditionState EvaluateConditionAt(const QuestionRecord& question, const IfrOp* condition, const IfrOp* position);

// Each shows the message of the first check that holds, and returns whether it did.
bool CheckInconsistentIf(const PageRecord& page);
bool CheckNoSubmitIf();
