// Reads what a question's opcode and scope say about it: flags, refresh interval, width and defaults.
#pragma once

#include <vector>

#include "engine/setup_data/records.h"

// Completes a record that has its handle, opcode and control type. `standardMap` tells that the question's form is a
// FORM_MAP with the standard method.
void ParseQuestionScope(QuestionRecord& question, bool standardMap);

// The most that the question's value takes in its variable. Unlike GetQuestionStorageWidth it evaluates nothing, so it
// serves while the form is still being parsed.
size_t GetDeclaredValueWidth(const IfrOp* question);

// An IFR value as the question stores it: of the question's width, a STRING question's id replaced by its text. Empty
// when the type has no bytes or does not suit the question.
std::vector<uint8_t> ConvertIfrDefaultValue(const QuestionRecord& question, uint8_t type, ByteSpan value);
