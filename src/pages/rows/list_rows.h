// Some questions stand for a list whose entries are known only at run time: boot options, legacy groups, languages,
// other drivers' pages. Each entry gets a row with a copy of the question, whose condition holds its position.
#pragma once

#include <string>

#include "engine/setup_data/records.h"
#include "pages/menu/menu_node.h"

bool IsListQuestion(const QuestionRecord& question);
// The title of a page, followed by its network adapter's address when another listed form set has the same title.
std::u16string ListedPageTitle(const PageRecord& page);
void BuildPageNodes(MenuNode& list, QuestionRecord& listQuestion);
// Some forms are for other browsers, or only hold conditions.
bool CanShowPage(const PageRecord& page);
