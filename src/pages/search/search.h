// Finds settings by their English prompts.
#pragma once

#include <string_view>
#include <vector>

#include "engine/setup_data/records.h"

// Two characters or more, or a digit.
bool IsAcceptableQuery(std::u16string_view query);

// The settings that the user can change now and whose prompt contains the query in any case, in page order.
std::vector<QuestionRecord*> RunSearch(std::u16string_view query);
