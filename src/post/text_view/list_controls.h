// A question that stands for a list becomes one control per entry.
#pragma once

#include "post/text_view/text_frame.h"

void AddListControls(TextFrame& frame, const QuestionRecord& listQuestion);
