#include "engine/forms/question_value.h"

#include <algorithm>

#include "engine/forms/callbacks.h"
#include "engine/forms/question_options.h"
#include "engine/hii/varstore.h"
#include "engine/setup_data/question_ifr.h"
#include "engine/setup_data/setup_data.h"
#include "engine/variables/stored_value.h"
#include "engine/variables/variable_cache.h"
#include "platform/firmware.h"

namespace {

struct Field {
  size_t offset;
  size_t width;
};

// Their cached form is not their stored one, so a question's bytes cannot be moved between the two.
bool IsConverted(uint32_t index) { return index == VARIABLE_LANGUAGE || IsOrderVariable(index); }

bool HasValue(const IfrOp* opcode) {
  return GetQuestionWidth(opcode) != 0 || (opcode && opcode->OpCode == EFI_IFR_ORDERED_LIST_OP);
}

// An ordered list holds no more elements than it has options.
size_t UsedWidth(const QuestionRecord& question) {
  const size_t width = GetQuestionStorageWidth(question);
  if (question.opcode->OpCode != EFI_IFR_ORDERED_LIST_OP) return width;
  return std::min(width, GetOrderedListElementSize(question).width * GetQuestionOptions(question).options.size());
}

EFI_STATUS ReadStoredField(uint32_t index, size_t offset, MutableByteSpan bytes) {
  const VariableRecord* variable = GetVariableRecord(index);
  if (!variable) return EFI_INVALID_PARAMETER;
  const size_t end = offset + bytes.size();
  if (!IsNvramVariable(index) && !variable->HasFlag(VARIABLE_FLAG_CACHE_ONLY)) {
    return end <= variable->size ? ExtractVarstoreValue(*variable, offset, bytes) : EFI_NOT_FOUND;
  }
  const PoolBuffer stored = ReadVariableByIndex(index);
  if (end > stored.size()) return EFI_NOT_FOUND;
  std::copy_n(stored.begin() + offset, bytes.size(), bytes.begin());
  return EFI_SUCCESS;
}

// By variable index, the fields that the questions of a page and of all the pages it leads to edit.
std::vector<std::vector<Field>> CollectFields(size_t firstPage) {
  std::vector<std::vector<Field>> fields(GetVariableCount());
  std::vector<size_t> pages = {firstPage};
  for (size_t next = 0; next < pages.size(); ++next) {
    for (size_t control = 0; const QuestionRecord* question = GetPageQuestion(pages[next], control); ++control) {
      if (!question->opcode) continue;
      if (question->controlType == CONTROL_TYPE_SUBMENU || question->controlType == CONTROL_TYPE_PAGE_LINK) {
        const size_t target = question->targetPageIndex;
        if (std::ranges::find(pages, target) == pages.end()) pages.push_back(target);
      } else if (IsStoredInVariable(*question) && question->variableIndex < fields.size()) {
        const size_t width = GetQuestionStorageWidth(*question);
        if (width != 0) fields[question->variableIndex].push_back({GetQuestionVarOffset(*question), width});
      }
    }
  }
  return fields;
}

// All fields go in one write: a driver checks its varstore as a whole, and may refuse a half-changed one.
EFI_STATUS SubmitFields(uint32_t index, std::span<const Field> fields) {
  // The language is stored when it is picked, and only a full save can store an order.
  if (IsConverted(index)) return EFI_SUCCESS;
  std::optional<PoolBuffer> stored = ReadStoredValue(index);
  if (!stored) return EFI_OUT_OF_RESOURCES;
  PoolBuffer value = stored->empty() ? GetCachedVariable(index) : std::move(*stored);
  if (value.empty()) return CachedValue(index).empty() ? EFI_SUCCESS : EFI_OUT_OF_RESOURCES;
  for (const auto [offset, width] : fields) {
    if (offset + width > value.size() && !value.Resize(offset + width)) return EFI_OUT_OF_RESOURCES;
    if (const EFI_STATUS status = ReadVariablePart(index, offset, width, &value[offset]); IsError(status)) {
      return status;
    }
  }
  return StoreVariable(index, value);
}

EFI_STATUS DiscardFields(uint32_t index, std::span<const Field> fields) {
  if (IsConverted(index)) {
    ReloadCacheEntry(index);
    return EFI_SUCCESS;
  }
  const std::optional<PoolBuffer> stored = ReadStoredValue(index);
  if (!stored) return EFI_OUT_OF_RESOURCES;
  for (const auto [offset, width] : fields) {
    if (offset + width > stored->size()) continue;
    const EFI_STATUS status =
        WriteCacheRange(Settings().cache, index, offset, ByteSpan(*stored).subspan(offset, width));
    if (IsError(status)) return status;
  }
  return EFI_SUCCESS;
}

EFI_STATUS WalkPages(size_t pageIndex, EFI_STATUS (*apply)(uint32_t, std::span<const Field>)) {
  if (!GetPageByIndex(pageIndex)) return EFI_INVALID_PARAMETER;
  const auto fields = CollectFields(pageIndex);
  EFI_STATUS result = EFI_SUCCESS;
  for (uint32_t index = 0; index < fields.size(); ++index) {
    const EFI_STATUS status = fields[index].empty() ? EFI_SUCCESS : apply(index, fields[index]);
    if (!IsError(result)) result = status;
  }
  return result;
}

uint8_t StorageOf(const QuestionRecord& question) {
  return question.opcode ? GetDateTimeStorage(question.opcode) : EFI_IFR_STORAGE_TIME;
}

template <typename T>
EFI_STATUS ReadField(const QuestionRecord& question, T& value) {
  return ReadVariablePart(question.variableIndex, GetQuestionVarOffset(question), sizeof(value), &value);
}

template <typename T>
EFI_STATUS WriteField(const QuestionRecord& question, const T& value) {
  return WriteVariablePart(question.variableIndex, GetQuestionVarOffset(question), sizeof(value), &value);
}

EFI_STATUS ReadStoredDateTime(const QuestionRecord& question, EFI_TIME& time) {
  if (question.opcode->OpCode == EFI_IFR_TIME_OP) {
    EFI_HII_TIME stored = {};
    const EFI_STATUS status = ReadField(question, stored);
    time.Hour = stored.Hour;
    time.Minute = stored.Minute;
    time.Second = stored.Second;
    return status;
  }
  EFI_HII_DATE stored = {};
  const EFI_STATUS status = ReadField(question, stored);
  time.Year = stored.Year;
  time.Month = stored.Month;
  time.Day = stored.Day;
  return status;
}

EFI_STATUS WriteStoredDateTime(const QuestionRecord& question, const EFI_TIME& time) {
  EFI_TIME current = {};
  ReadStoredDateTime(question, current);
  const auto inRange = [&](uint8_t EFI_TIME::*field, uint8_t maximum, uint8_t otherwise) {
    return time.*field <= maximum ? time.*field : current.*field <= maximum ? current.*field : otherwise;
  };
  if (question.opcode->OpCode == EFI_IFR_TIME_OP) {
    return WriteField(question, EFI_HII_TIME{inRange(&EFI_TIME::Hour, 23, 0), inRange(&EFI_TIME::Minute, 59, 0),
                                             inRange(&EFI_TIME::Second, 59, 0)});
  }
  return WriteField(question,
                    EFI_HII_DATE{time.Year, inRange(&EFI_TIME::Month, 12, 1), inRange(&EFI_TIME::Day, 31, 1)});
}

}  // namespace

EFI_STATUS ReadControlValue(const QuestionRecord& question) {
  if (!HasValue(question.opcode)) return EFI_UNSUPPORTED;
  const size_t width = UsedWidth(question);
  if (!IsStoredInVariable(question) || width == 0) return EFI_SUCCESS;

  const uint32_t index = question.variableIndex;
  const size_t offset = GetQuestionVarOffset(question);
  if (!IsConverted(index)) {
    std::vector<uint8_t> stored(width), cached(width);
    if (const EFI_STATUS status = ReadStoredField(index, offset, stored); IsError(status)) return status;
    ReadCacheRange(Settings().cache, index, offset, cached);
    if (cached != stored) return WriteCacheRange(Settings().cache, index, offset, stored);
  }
  // Many drivers answer RETRIEVE with an error, and the value is sound all the same.
  if (question.HasFlag(QUESTION_FLAG_CALLBACK)) CallControlCallback(question, EFI_BROWSER_ACTION_RETRIEVE);
  return EFI_SUCCESS;
}

EFI_STATUS GetDateTimeValue(const QuestionRecord& question, EFI_TIME& time) {
  BOOLEAN enabled = false, pending = false;
  switch (StorageOf(question)) {
    case EFI_IFR_STORAGE_NORMAL: return ReadStoredDateTime(question, time);
    case EFI_IFR_STORAGE_TIME: return RuntimeServices()->GetTime(&time, nullptr);
    case EFI_IFR_STORAGE_WAKEUP: return RuntimeServices()->GetWakeupTime(&enabled, &pending, &time);
    default: return EFI_UNSUPPORTED;
  }
}

EFI_STATUS SetDateTimeValue(const QuestionRecord& question, const EFI_TIME& time) {
  switch (StorageOf(question)) {
    case EFI_IFR_STORAGE_NORMAL: return WriteStoredDateTime(question, time);
    case EFI_IFR_STORAGE_TIME: return RuntimeServices()->SetTime(&time);
    case EFI_IFR_STORAGE_WAKEUP: return RuntimeServices()->SetWakeupTime(true, &time);
    default: return EFI_UNSUPPORTED;
  }
}

EFI_STATUS SubmitPageValues(size_t pageIndex) { return WalkPages(pageIndex, SubmitFields); }

EFI_STATUS DiscardPageValues(size_t pageIndex) { return WalkPages(pageIndex, DiscardFields); }
