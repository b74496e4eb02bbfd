// What the rest of the system wants to know of a question's IFR. Given no opcode, or one that lacks the field, an
// accessor answers 0.
#pragma once

#include <optional>
#include <vector>

#include "engine/setup_data/records.h"

uint16_t GetQuestionPromptId(const IfrOp* opcode);
uint16_t GetQuestionHelpId(const IfrOp* opcode);
// Of a FORM, SUBTITLE or FORM_SET.
uint16_t GetTitleStringId(const IfrOp* opcode);
// A NUMERIC's range; a PASSWORD's or STRING's length in characters.
uint64_t GetQuestionMinimum(const IfrOp* opcode);
uint64_t GetQuestionMaximum(const IfrOp* opcode);
uint64_t GetNumericStep(const IfrOp* opcode);
// The bytes that the value takes in its variable; 0 for an ordered list.
size_t GetQuestionWidth(const IfrOp* opcode);
size_t GetControlValueWidth(const QuestionRecord& question);
// Where the value lies in its variable; 0 in a name/value varstore.
uint16_t GetQuestionVarOffset(const QuestionRecord& question);
// EFI_IFR_STORAGE_*: where a DATE or TIME keeps its value.
uint8_t GetDateTimeStorage(const IfrOp* opcode);
// False for statements, for questions without storage, and for a date or time that the clock keeps.
bool IsStoredInVariable(const QuestionRecord& question);

ControlType GetCheckboxControlType(const IfrOp* checkbox);

// Gives the record a private, writable copy of its IFR: the conditions that lead to the question and the question
// opcode, followed by zeroed room for `extraOptions` options and their END. Returns the copy from the question opcode
// on; nothing, and the record unchanged, when it has no opcode or memory is short.
MutableByteSpan CloneControlIfr(size_t extraOptions, QuestionRecord& question);
