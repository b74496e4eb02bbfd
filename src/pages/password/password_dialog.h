// The dialog that sets, changes and clears the password of a PASSWORD question.
#pragma once

struct QuestionRecord;

void OpenPasswordDialog(const QuestionRecord& question);
