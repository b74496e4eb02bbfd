// Which class shows each kind of question, and where its reports go.
#pragma once

#include <memory>

#include "post/text_view/question_control.h"

bool HasTextControlClass(ControlType type);
// An initialised control; null when the type has no class or the question is not visible.
std::unique_ptr<TextControl> CreateTextControl(const QuestionRecord& question);
// For a control that CreateTextControl made; null for a subtitle, which is a plain memo.
QuestionControl* AsQuestionControl(TextControl* control);

std::unique_ptr<TextControl> CreateMenuBar();
