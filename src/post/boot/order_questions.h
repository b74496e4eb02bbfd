// Fills the one-of questions whose choices are known only at run time. Each builder gives the record its own IFR, so
// it is meant for a copy of the form's template question.
#pragma once

#include <cstddef>
#include <optional>

#include "engine/setup_data/condition_ifr.h"

// One choice per option or device, then "Disabled". The choice at `selected` is the default.
void BuildBootOptionOptions(QuestionRecord& question, size_t selected);
void BuildDriverOptionOptions(QuestionRecord& question, size_t selected);
// Over the group of SelectLegacyGroup; also moves the question's offset into that group.
void BuildLegacyDeviceOptions(QuestionRecord& question, size_t selected);
// Moves the question's texts into the driver's own package, which has the languages' names.
void BuildLanguageOptions(QuestionRecord& question);

// The comparison that holds a list question's entry number, and the variable that counts its entries.
std::optional<SpecialCondition> GetSpecialControlOptions(const QuestionRecord& question);
