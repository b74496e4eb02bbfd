// Reads what a question's conditions compare, without evaluating them. A board marks its special controls this way:
// the variable tested says what the control is, and the value compared is its key.
#pragma once

#include <optional>

#include "engine/setup_data/records.h"

// The key of a question that is no special control, and of one that stands for a whole list.
constexpr uint16_t NO_COMPARE_VALUE = 0xFFFE;
constexpr uint16_t LIST_COMPARE_VALUE = 0xFFFF;

struct SpecialCondition {
  const SpecialControl* control = nullptr;
  const IfrOp* compare = nullptr;  // the EQ_ID_VAL or EQ_ID_VAL_LIST
  uint32_t variableIndex = 0;      // of the question it tests
  uint16_t key = 0;
};

// The value compared by the first EQ_ID_VAL after the last SUPPRESS_IF that precedes `position` in the scope of
// `suppressIf`.
std::optional<uint16_t> GetSuppressIfValue(const IfrOp* suppressIf, const IfrOp* position);
// A condition's length up to and including its END; 0 for other opcodes.
size_t GetOpcodeScopeLength(const IfrOp* condition);
// The variable of the question that the record's first condition tests; 0 when there is none.
uint32_t GetConditionVarIndex(const QuestionRecord& question);
std::optional<SpecialCondition> FindConditionControlData(const QuestionRecord& question);
// The special control's key, or NO_COMPARE_VALUE.
uint16_t GetConditionCompareValue(const QuestionRecord& question);
