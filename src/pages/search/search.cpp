#include "pages/search/search.h"

#include "engine/hii/hii_strings.h"
#include "engine/setup_data/question_ifr.h"
#include "engine/support/hii_strings.h"
#include "engine/support/strings.h"
#include "pages/change_log/changed_settings.h"
#include "post/text/color_escape.h"

namespace {

constexpr size_t MAX_SEARCH_HITS = 512;

bool IsSearchable(ControlType type) {
  return type == CONTROL_TYPE_STRING || type == CONTROL_TYPE_POPUP || type == CONTROL_TYPE_CHECKBOX ||
         type == CONTROL_TYPE_NUMERIC;
}

// The digits and letters of a colour escape are no part of what the user reads.
std::u16string EnglishPrompt(const QuestionRecord& question) {
  return StripColorEscapes(GetHiiString(question.hiiHandle, GetQuestionPromptId(question.opcode), DEFAULT_LANGUAGE));
}

}  // namespace

bool IsAcceptableQuery(std::u16string_view query) { return query.size() >= 2 || (!query.empty() && IsDigit(query[0])); }

std::vector<QuestionRecord*> RunSearch(std::u16string_view query) {
  const std::u16string wanted = ToUpperAscii(std::u16string(query));
  std::vector<QuestionRecord*> hits;
  for (QuestionRecord* question : CollectChangeableQuestions()) {
    if (hits.size() == MAX_SEARCH_HITS) break;
    if (!IsSearchable(question->controlType)) continue;
    if (ToUpperAscii(EnglishPrompt(*question)).find(wanted) != std::u16string::npos) hits.push_back(question);
  }
  return hits;
}
