// Some questions stand for a list whose entries are known only at run time: boot options, legacy groups, languages,
// other drivers' pages. Each entry gets a row with a copy of the question, whose condition holds its position.
#pragma once

#include "engine/setup_data/records.h"
#include "pages/menu/menu_node.h"

bool IsListQuestion(const QuestionRecord& question);
void BuildPageNodes(MenuNode& list, QuestionRecord& listQuestion);
