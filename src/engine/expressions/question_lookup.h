// Finds the questions and rules that expressions refer to, through an index of the live pages.
#pragma once

#include <optional>

#include "engine/expressions/operand.h"
#include "engine/setup_data/records.h"

// Whoever adds or removes pages or questions calls this; the next lookup builds the index anew.
void InvalidateQuestionIndex();

// The first question with this id on the page, else the first on any page of the same package list.
const QuestionRecord* FindQuestionById(uint16_t questionId, uint16_t pageIndex);
// The RULE record of the page.
const QuestionRecord* FindRule(uint8_t ruleId, uint16_t pageIndex);
// The question that an INCONSISTENT_IF or NO_SUBMIT_IF opcode belongs to.
const QuestionRecord* FindCheckedQuestion(const IfrOp* check);
// The first live page of the form set.
std::optional<uint16_t> FindFormSetByGuid(const EFI_GUID& guid);

// The first eight bytes of the cached value as a UINT64. A question that does not exist reads as 0.
EFI_STATUS GetQuestionValueById(uint16_t questionId, uint16_t pageIndex, Operand& value);
// A question that does not exist is left alone.
EFI_STATUS SetQuestionValue(uint16_t questionId, uint16_t pageIndex, uint64_t value);
