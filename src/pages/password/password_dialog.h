// The dialog that sets, changes and clears the password of a PASSWORD question.
#pragma once

struct QuestionRecord;

// `refreshRows` runs once the password was stored or cleared, so that the rows beneath can show it.
void OpenPasswordDialog(const QuestionRecord& question, void (*refreshRows)());
