// Reads and writes the varstores of other drivers, and passes them the events of their questions.
#pragma once

#include <string>

#include "engine/setup_data/records.h"

EFI_STATUS GetConfigHeader(const VariableRecord& variable, std::u16string& header);

// Fills all of `value` from `offset` on. A name/value varstore has no offsets.
EFI_STATUS ExtractVarstoreValue(const VariableRecord& variable, size_t offset, MutableByteSpan value);
EFI_STATUS RouteVarstoreValue(const VariableRecord& variable, ByteSpan value);

// Routes an ACTION question's configuration string, when it has one.
EFI_STATUS RouteActionQuestionConfig(const QuestionRecord& question);
