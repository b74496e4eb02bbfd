#include "engine/expressions/question_lookup.h"

#include <algorithm>
#include <tuple>

#include "engine/setup_data/question_ifr.h"
#include "engine/setup_data/setup_data.h"
#include "engine/variables/variable_cache.h"

namespace {

// Rule ids and question ids are numbered apart, and a check is known by its opcode alone.
enum class Kind : uint8_t { Question, Rule, Check };

struct Key {
  Kind kind;
  uintptr_t owner;  // the HII handle, or a check's opcode
  uint16_t id;
  uint16_t pageIndex;

  auto operator<=>(const Key&) const = default;
};

struct Entry {
  Key key;
  uint32_t controlNumber;
  const QuestionRecord* record;
};

// Sorted by key, then by position on the page.
std::vector<Entry> questionIndex;
bool indexIsCurrent = false;

Key MakeKey(Kind kind, const void* owner, uint16_t id = 0, uint16_t pageIndex = 0) {
  return {kind, reinterpret_cast<uintptr_t>(owner), id, pageIndex};
}

void IndexPage(const PageRecord& page, uint16_t pageIndex, std::vector<Entry>& entries) {
  const QuestionRecord* lastQuestion = nullptr;
  uint32_t number = 0;
  for (const QuestionRecord* record : page.questions) {
    if (record->opcode && IsIfrQuestion(record->opcode->OpCode)) {
      entries.push_back({MakeKey(Kind::Question, page.hiiHandle, record->questionId, pageIndex), number, record});
      lastQuestion = record;
    } else if (record->controlType == CONTROL_TYPE_RULE) {
      entries.push_back({MakeKey(Kind::Rule, page.hiiHandle, record->questionId, pageIndex), number, record});
    } else if (record->controlType == CONTROL_TYPE_INCONSISTENT || record->controlType == CONTROL_TYPE_NO_SUBMIT) {
      entries.push_back({MakeKey(Kind::Check, record->condition), number, lastQuestion});
    }
    ++number;
  }
}

// Built aside and then moved in, since a refresh event may look a question up in the meantime.
void BuildIndex() {
  std::vector<Entry> entries;
  for (size_t i = 0; const PageRecord* page = GetPageByIndex(i); ++i) {
    if (page->IsLive()) IndexPage(*page, i, entries);
  }
  std::ranges::sort(entries, {}, [](const Entry& entry) { return std::tie(entry.key, entry.controlNumber); });
  questionIndex = std::move(entries);
  indexIsCurrent = true;
}

// The first entry for the key's id on the key's page or a later one.
const Entry* FindFromPage(const Key& key) {
  if (!indexIsCurrent) BuildIndex();
  const auto entry = std::ranges::lower_bound(questionIndex, key, {}, &Entry::key);
  if (entry == questionIndex.end()) return nullptr;
  return entry->key.kind == key.kind && entry->key.owner == key.owner && entry->key.id == key.id ? &*entry : nullptr;
}

const QuestionRecord* FindOnPage(const Key& key) {
  const Entry* entry = FindFromPage(key);
  return entry && entry->key == key ? entry->record : nullptr;
}

EFI_HII_HANDLE LiveHandleOf(uint16_t pageIndex) {
  const PageRecord* page = GetPageByIndex(pageIndex);
  return page && page->IsLive() ? page->hiiHandle : nullptr;
}

size_t ScalarWidth(const QuestionRecord& question) {
  return std::min(GetQuestionWidth(question.opcode), sizeof(uint64_t));
}

}  // namespace

void InvalidateQuestionIndex() {
  indexIsCurrent = false;
  questionIndex = std::vector<Entry>();
}

const QuestionRecord* FindQuestionById(uint16_t questionId, uint16_t pageIndex) {
  const EFI_HII_HANDLE handle = LiveHandleOf(pageIndex);
  if (const QuestionRecord* question = FindOnPage(MakeKey(Kind::Question, handle, questionId, pageIndex))) {
    return question;
  }
  const Entry* anywhere = FindFromPage(MakeKey(Kind::Question, handle, questionId));
  return anywhere ? anywhere->record : nullptr;
}

const QuestionRecord* FindRule(uint8_t ruleId, uint16_t pageIndex) {
  return FindOnPage(MakeKey(Kind::Rule, LiveHandleOf(pageIndex), ruleId, pageIndex));
}

const QuestionRecord* FindCheckedQuestion(const IfrOp* check) { return FindOnPage(MakeKey(Kind::Check, check)); }

std::optional<uint16_t> FindFormSetByGuid(const EFI_GUID& guid) {
  for (size_t i = 0; const PageRecord* page = GetPageByIndex(i); ++i) {
    const FormSetGuidRecord* formSet = GetPageFormSet(*page);
    if (page->IsLive() && formSet && formSet->guid == guid) return i;
  }
  return std::nullopt;
}

EFI_STATUS GetQuestionValueById(uint16_t questionId, uint16_t pageIndex, Operand& value) {
  value = Operand::Number(0);
  if (!LiveHandleOf(pageIndex)) return EFI_NOT_FOUND;
  const QuestionRecord* question = FindQuestionById(questionId, pageIndex);
  if (!question || ScalarWidth(*question) == 0) return EFI_SUCCESS;
  const EFI_STATUS status =
      ReadVariablePart(question->variableIndex, GetQuestionVarOffset(*question), ScalarWidth(*question), &value.number);
  // A cache-only variable has no value until it is first written, and counts as zeroes until then.
  const VariableRecord* variable = GetVariableRecord(question->variableIndex);
  return variable && variable->HasFlag(VARIABLE_FLAG_CACHE_ONLY) ? EFI_SUCCESS : status;
}

EFI_STATUS SetQuestionValue(uint16_t questionId, uint16_t pageIndex, uint64_t value) {
  if (!LiveHandleOf(pageIndex)) return EFI_NOT_FOUND;
  const QuestionRecord* question = FindQuestionById(questionId, pageIndex);
  if (!question) return EFI_SUCCESS;
  return WriteVariablePart(question->variableIndex, GetQuestionVarOffset(*question), ScalarWidth(*question), &value);
}
