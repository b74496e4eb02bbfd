// Some questions stand for a list whose entries are known only at run time: boot options, legacy groups, languages,
// other drivers' pages. Each entry gets a row with a copy of the question, whose condition holds its position.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/setup_data/records.h"
#include "pages/menu/menu_node.h"

bool IsListQuestion(const QuestionRecord& question);
// The title of a page, followed by its network adapter's address when another listed form set has the same title.
std::u16string ListedPageTitle(const PageRecord& page);
void BuildPageNodes(MenuNode& list, QuestionRecord& listQuestion);
// What BuildPageNodes builds the list's rows from, as it is now: while it stays the same, so do the rows. Nothing for a
// list whose driver is told of each listing, as only a new listing shows what the driver makes of it, nor for the
// health lists.
std::optional<std::vector<uint8_t>> ListRowSources(const QuestionRecord& listQuestion);
// Some forms are for other browsers, or only hold conditions.
bool CanShowPage(const PageRecord& page);
