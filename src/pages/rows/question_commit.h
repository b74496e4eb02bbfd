// What happens when the user changes or activates an engine question. A value goes into the variable cache only; it
// reaches NVRAM when the user saves.
#pragma once

#include "engine/setup_data/records.h"
#include "pages/menu/menu_item.h"

// The widget of `item` reported a new value. A value that the cache or the driver refuses is taken off the screen
// again.
void CommitQuestion(const QuestionRecord& question, MenuItem& item, const WidgetEvent& event);
// A link, a password or an action was clicked.
void ActivateQuestion(QuestionRecord& question);
