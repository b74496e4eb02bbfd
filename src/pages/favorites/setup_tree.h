// The questions of a form and of the forms beneath it, as a tree that the user can open and pick from.
#pragma once

#include "engine/setup_data/records.h"
#include "pages/menu/menu_node.h"

using TreeItemHandler = void (*)(QuestionRecord& question, const WidgetEvent& event);

// Fills a vertical list that is `width` units wide.
void AddTreeItems(MenuNode& list, int width, const PageRecord& page, TreeItemHandler onEvent);

// Has the node show the question's plain prompt, and be hidden or greyed as its conditions say.
void NameQuestion(MenuNode& node, QuestionRecord& question);
