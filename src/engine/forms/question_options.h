// The options of a question as they stand: which of them its conditions show now, and the room that an ordered list of
// them takes. Evaluating the conditions puts these above the plain reading of the IFR.
#pragma once

#include <vector>

#include "engine/setup_data/records.h"

// As GetQuestionWidth, but an ordered list gives its element width times its containers.
size_t GetQuestionStorageWidth(const QuestionRecord& question);

struct QuestionOption {
  uint16_t textId = 0;
  uint64_t value = 0;
};
struct QuestionOptions {
  EFI_HII_HANDLE hiiHandle = nullptr;  // the package of the texts
  std::vector<QuestionOption> options;
  bool callsBack = false;
  uint16_t questionId = 0;  // set when it calls back
};
// The options that no SUPPRESS_IF hides at the moment; "Disabled" and "Enabled" for a CHECKBOX.
QuestionOptions GetQuestionOptions(const QuestionRecord& question);

struct OrderedListElement {
  uint8_t type = 0;  // EFI_IFR_TYPE_NUM_SIZE_*
  uint8_t width = 1;
};
OrderedListElement GetOrderedListElementSize(const QuestionRecord& question);
