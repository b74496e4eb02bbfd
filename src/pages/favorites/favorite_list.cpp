#include "pages/favorites/favorite_list.h"

#include <algorithm>

#include "engine/setup_data/question_ifr.h"
#include "engine/setup_data/setup_data.h"
#include "engine/support/nvram.h"
#include "pages/cpu/cpu_generation.h"
#include "pages/menu/page_lookup.h"
#include "pages/rows/list_rows.h"
#include "pages/run_state.h"
#include "platform/bytes.h"

namespace {

constexpr char16_t LIST_VARIABLE[] = u"MyFav";
// 1 while the user wants an empty list, which is otherwise stored just like no list at all.
constexpr char16_t EMPTIED_VARIABLE[] = u"CheckFavDelAll";

// The variable is an array of these.
struct FavoriteRecord {
  uint16_t questionId;
  uint16_t promptId;
  uint16_t formId;

  bool operator==(const FavoriteRecord&) const = default;
};
static_assert(sizeof(FavoriteRecord) == 6);

struct DefaultFavorite {
  uint16_t promptId;
  uint16_t formId;
  bool firstGenerationOnly = false;
};

constexpr uint8_t FIRST_GENERATION = 1;
constexpr uint16_t FORM_PROCESSOR = 10036;
constexpr uint16_t FORM_SATA = 10101;
constexpr DefaultFavorite DEFAULT_FAVORITES[] = {
    {1128, FORM_TUNING},   {911, FORM_TUNING}, {1073, FORM_TUNING},         {506, FORM_ADVANCED},
    {3102, FORM_ADVANCED}, {38, FORM_BOOT},    {1553, FORM_BOOT},           {1841, FORM_BOOT},
    {36, FORM_SATA},       {896, FORM_SATA},   {193, FORM_PROCESSOR, true},
};

struct FavoritesState {
  std::vector<FavoriteRecord> records;
  // Clear while the stored list is unread or unreadable, so that a save does not wipe it unasked.
  bool replacesStoredList = false;
};

FavoritesState& State() { return RunState<FavoritesState>(); }

FavoriteRecord RecordOf(const QuestionRecord& question) {
  return {question.questionId, GetQuestionPromptId(question.opcode), GetPageByIndex(question.pageIndex)->formId};
}

// A record does not name its form set, so every form with that id is tried.
QuestionRecord* FindQuestion(const FavoriteRecord& record) {
  for (const PageRecord& page : CurrentTables().pages) {
    if (!page.IsLive() || page.formId != record.formId) continue;
    for (QuestionRecord* question : page.questions) {
      if (question->opcode && RecordOf(*question) == record) return question;
    }
  }
  return nullptr;
}

bool AppendRecord(const QuestionRecord& question) {
  auto& records = State().records;
  const FavoriteRecord record = RecordOf(question);
  if (std::ranges::find(records, record) != records.end()) return false;
  records.push_back(record);
  State().replacesStoredList = true;
  return true;
}

// They come in the order of the pages, not of the table.
void BuildDefaultFavorites() {
  const bool firstGeneration = GetCpuGeneration() == FIRST_GENERATION;
  ForEachLiveQuestion([firstGeneration](const QuestionRecord& question) {
    const FavoriteRecord record = RecordOf(question);
    const bool isDefault = std::ranges::any_of(DEFAULT_FAVORITES, [&](const DefaultFavorite& entry) {
      return entry.promptId == record.promptId && entry.formId == record.formId &&
             (firstGeneration || !entry.firstGenerationOnly);
    });
    if (isDefault && !IsListQuestion(question)) AppendRecord(question);
  });
}

void StoreEmptiedMark(bool emptied) {
  const uint8_t mark = emptied;
  WriteNvram(EMPTIED_VARIABLE, BoardVariableGuid, VARIABLE_NV_BS, BytesOf(mark));
}

void RemoveShownFavorites() { std::erase_if(State().records, FindQuestion); }

}  // namespace

void LoadMyFavorites() {
  PoolBuffer stored;
  const EFI_STATUS status = ReadVariableToPool(LIST_VARIABLE, BoardVariableGuid, nullptr, stored);
  if (IsError(status) && status != EFI_NOT_FOUND) return;
  State().replacesStoredList = true;
  if (status == EFI_NOT_FOUND) {
    if (ReadNvramValue<uint8_t>(EMPTIED_VARIABLE, BoardVariableGuid).value_or(0) == 0) BuildDefaultFavorites();
    return;
  }
  ByteReader reader(stored);
  for (size_t count = stored.size() / sizeof(FavoriteRecord); count > 0; --count) {
    State().records.push_back(reader.Read<FavoriteRecord>());
  }
}

EFI_STATUS SaveMyFavorites() {
  const FavoritesState& state = State();
  if (!state.replacesStoredList) return EFI_SUCCESS;
  const EFI_STATUS status = WriteNvram(LIST_VARIABLE, BoardVariableGuid, VARIABLE_NV_BS_RT, BytesIn(state.records));
  return state.records.empty() && status == EFI_NOT_FOUND ? EFI_SUCCESS : status;
}

std::vector<QuestionRecord*> FavoriteQuestions() {
  std::vector<QuestionRecord*> questions;
  for (const FavoriteRecord& record : State().records) {
    QuestionRecord* question = FindQuestion(record);
    if (question && std::ranges::find(questions, question) == questions.end()) questions.push_back(question);
  }
  return questions;
}

bool AddFavorite(const QuestionRecord& question) {
  if (!AppendRecord(question)) return false;
  StoreEmptiedMark(false);
  return true;
}

bool RemoveFavorite(const QuestionRecord& question) { return std::erase(State().records, RecordOf(question)) != 0; }

void DeleteAllFavorites() {
  StoreEmptiedMark(true);
  RemoveShownFavorites();
  State().replacesStoredList = true;
}

void RecoverDefaultFavorites() {
  RemoveShownFavorites();
  BuildDefaultFavorites();
  StoreEmptiedMark(false);
}
