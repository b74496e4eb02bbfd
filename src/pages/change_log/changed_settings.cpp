#include "pages/change_log/changed_settings.h"

#include <algorithm>

#include "engine/forms/conditions.h"
#include "engine/forms/question_options.h"
#include "engine/hii/hii_strings.h"
#include "engine/setup_data/condition_ifr.h"
#include "engine/setup_data/question_ifr.h"
#include "engine/setup_data/setup_data.h"
#include "engine/support/print.h"
#include "engine/support/strings.h"
#include "engine/variables/variable_cache.h"
#include "engine/variables/variable_index.h"
#include "engine/variables/variable_store.h"
#include "gui/core/typed_value.h"
#include "pages/menu/page_lookup.h"
#include "pages/run_state.h"
#include "post/boot/list_entries.h"
#include "post/boot/order_questions.h"
#include "post/text/color_escape.h"

namespace {

// The processor vendor's settings, which hang under no page of the board's.
constexpr uint16_t FORM_VENDOR_SETTINGS = 0x7000;
constexpr EFI_GUID VendorSettingsFormSetGuid = Guid("B04535E3-3004-4946-9EB7-149428983053");

struct EntryValueCache {
  ValueArray values;
};

std::u16string FormatNumberText(const QuestionRecord& question, ByteSpan bytes) {
  const uint64_t value = IfrNumber(bytes, 0, bytes.size());
  const auto* numeric = IfrAs<EFI_IFR_NUMERIC>(question.opcode);
  switch (numeric ? numeric->Flags & EFI_IFR_DISPLAY : EFI_IFR_DISPLAY_UINT_DEC) {
    case EFI_IFR_DISPLAY_UINT_HEX: return Format(u"%lx", value);
    case EFI_IFR_DISPLAY_INT_DEC: {
      const size_t unusedBits = 8 * (sizeof(value) - bytes.size());
      return IntToDecimalString(static_cast<int64_t>(value << unusedBits) >> unusedBits);
    }
    default: return FormatNumberValue(value, VALUE_UINT64, DISPLAY_UNSIGNED);
  }
}

// A value that is no option's reads as the first.
std::u16string OptionText(const QuestionRecord& question, ByteSpan bytes) {
  const QuestionOptions list = GetQuestionOptions(question);
  if (list.options.empty()) return {};
  const auto option = std::ranges::find(list.options, IfrNumber(bytes, 0, bytes.size()), &QuestionOption::value);
  return GetHiiString(list.hiiHandle, (option == list.options.end() ? list.options.front() : *option).textId);
}

ByteSpan ValueBytes(const QuestionRecord& question, ByteSpan variable) {
  const size_t offset = GetQuestionVarOffset(question);
  const size_t width = GetQuestionWidth(question.opcode);
  return IsStoredInVariable(question) && offset + width <= variable.size() ? variable.subspan(offset, width)
                                                                           : ByteSpan();
}

bool IsListed(const QuestionRecord& question) {
  const ConditionState condition = EvaluateControlCondition(question);
  return condition != COND_SUPPRESS && condition != COND_GRAYOUT &&
         GetConditionCompareValue(question) != LIST_COMPARE_VALUE;
}

ByteSpan EntryValue(const QuestionRecord& question) {
  const ValueArray& entryValues = RunState<EntryValueCache>().values;
  return question.variableIndex < entryValues.size() ? ByteSpan(entryValues[question.variableIndex]) : ByteSpan();
}

// Most settings are unchanged, and fetching their texts is the slow part.
bool IsUnchanged(const QuestionRecord& question) {
  const ByteSpan before = EntryValue(question);
  return before.empty() ||
         std::ranges::equal(ValueBytes(question, before), ValueBytes(question, CachedValue(question.variableIndex)));
}

std::optional<std::u16string> ChangeLine(const QuestionRecord& question, std::u16string_view prompt) {
  const auto oldText = ControlValueText(question, EntryValue(question));
  const auto newText = ControlValueText(question, CachedValue(question.variableIndex));
  if (!oldText || !newText || *oldText == *newText) return std::nullopt;
  return Format(u"%s [%s]->[%s]", prompt, *oldText, *newText);
}

bool IsOrderList(const QuestionRecord& question) {
  return question.opcode && GetConditionCompareValue(question) == LIST_COMPARE_VALUE &&
         question.opcode->OpCode == EFI_IFR_ONE_OF_OP &&
         (question.variableIndex == VARIABLE_BOOT_ORDER || question.variableIndex == VARIABLE_DRIVER_ORDER);
}

// An order is edited through the entries that its list question stands for, one line for each place that changed.
std::vector<std::u16string> OrderChangeLines(const QuestionRecord& list) {
  std::vector<std::u16string> lines;
  const auto special = GetSpecialControlOptions(list);
  if (!special || IsUnchanged(list)) return lines;
  const uint16_t count = CountListEntries(special->variableIndex);
  for (uint16_t position = 0; position < count; ++position) {
    std::optional<QuestionRecord> entry = CopyForListEntry(list, position);
    if (!entry) break;
    BuildListEntryOptions(*entry, special->control->kind, position);
    if (IsUnchanged(*entry)) continue;
    auto line = ChangeLine(*entry, Format(SettingPromptText(list), position + 1));
    if (line) lines.push_back(std::move(*line));
  }
  return lines;
}

// Depth first, each page once. Forms can lead to each other in rings and chains of any length, so it does not recurse.
class SettingsWalk {
 public:
  explicit SettingsWalk(const PageRecord& start) { Enter(&start); }

  QuestionRecord* Next() {
    while (!path_.empty()) {
      const PageRecord& page = *path_.back().page;
      QuestionRecord* question = GetPageQuestion(page.pageIndex, path_.back().nextQuestion++);
      if (!question) {
        path_.pop_back();
      } else if (question->controlType != CONTROL_TYPE_SUBMENU) {
        return question;
      } else if (question->targetPageIndex != page.parentIndex && IsListed(*question)) {
        Enter(GetPageByIndex(question->targetPageIndex));
      }
    }
    return nullptr;
  }

 private:
  struct Place {
    const PageRecord* page;
    size_t nextQuestion;
  };

  void Enter(const PageRecord* page) {
    if (!page || IsBoardForm(*page, FORM_FAVORITES) || IsBoardForm(*page, FORM_NEVER_SHOWN)) return;
    if (std::ranges::find(entered_, page) != entered_.end()) return;
    entered_.push_back(page);
    path_.push_back({page, 0});
  }

  std::vector<Place> path_;
  std::vector<const PageRecord*> entered_;
};

}  // namespace

void TakeEntryValueCache() {
  ValueArray& values = RunState<EntryValueCache>().values;
  values.clear();
  for (uint32_t index = 0; index < Settings().cache.size(); ++index) values.push_back(GetCachedVariable(index));
}

std::vector<std::u16string> CollectChangedSettings() {
  std::vector<std::u16string> lines;
  // Other drivers' form sets hang under a list rather than a link, and a save stores them too.
  std::vector<const PageRecord*> starts = SettingsStartPages();
  for (const PageRecord& page : CurrentTables().pages) {
    if (page.IsLive() && page.HasFlag(PAGE_FLAG_DYNAMIC)) starts.push_back(&page);
  }
  for (const PageRecord* start : starts) {
    SettingsWalk walk(*start);
    while (const QuestionRecord* question = walk.Next()) {
      std::vector<std::u16string> found;
      if (IsOrderList(*question)) {
        found = OrderChangeLines(*question);
      } else if (!IsUnchanged(*question) && IsListed(*question)) {
        if (auto line = ChangeLine(*question, SettingPromptText(*question))) found.push_back(std::move(*line));
      }
      for (std::u16string& line : found) {
        if (std::ranges::find(lines, line) == lines.end()) lines.push_back(std::move(line));
      }
    }
  }
  return lines;
}

std::vector<std::u16string> UnstoredSettingPrompts(std::span<const uint32_t> variables) {
  std::vector<std::u16string> prompts;
  for (const uint32_t index : variables) {
    const PoolBuffer stored = ReadVariableByIndex(index);
    ForEachLiveQuestion([&](const QuestionRecord& question) {
      if (question.variableIndex != index || !IsListed(question)) return;
      const ByteSpan cached = ValueBytes(question, CachedValue(index));
      if (cached.empty() || std::ranges::equal(cached, ValueBytes(question, stored))) return;
      std::u16string prompt = SettingPromptText(question);
      if (!prompt.empty() && std::ranges::find(prompts, prompt) == prompts.end()) prompts.push_back(std::move(prompt));
    });
  }
  return prompts;
}

std::vector<QuestionRecord*> CollectChangeableQuestions() {
  std::vector<QuestionRecord*> questions;
  for (const PageRecord* start : SettingsStartPages()) {
    SettingsWalk walk(*start);
    while (QuestionRecord* question = walk.Next()) {
      if (IsListed(*question)) questions.push_back(question);
    }
  }
  return questions;
}

std::vector<std::u16string> CollectSettingLines() {
  std::vector<std::u16string> lines;
  for (const QuestionRecord* question : CollectChangeableQuestions()) {
    const auto value = ControlValueText(*question, CachedValue(question->variableIndex));
    if (value) lines.push_back(Format(u"%s [%s]", SettingPromptText(*question), *value));
  }
  return lines;
}

std::vector<const PageRecord*> SettingsStartPages() {
  std::vector<const PageRecord*> pages = {FindPageByFormId(FORM_ROOT),
                                          FindPageByFormsetAndForm(VendorSettingsFormSetGuid, FORM_VENDOR_SETTINGS)};
  std::erase(pages, nullptr);
  return pages;
}

std::u16string SettingPromptText(const QuestionRecord& question) {
  std::u16string prompt = GetHiiString(question.hiiHandle, GetQuestionPromptId(question.opcode));
  prompt.erase(prompt.find_last_not_of(u' ') + 1);
  return prompt.erase(0, prompt.find_first_not_of(u' '));
}

std::optional<std::u16string> ControlValueText(const QuestionRecord& question, ByteSpan variable) {
  const ByteSpan bytes = ValueBytes(question, variable);
  if (bytes.empty()) return std::nullopt;
  switch (question.controlType) {
    case CONTROL_TYPE_STRING: return StripColorEscapes(Ucs2FromBytes(bytes));
    case CONTROL_TYPE_NUMERIC: return FormatNumberText(question, bytes);
    case CONTROL_TYPE_POPUP:
    case CONTROL_TYPE_CHECKBOX: return StripColorEscapes(OptionText(question, bytes));
    default: return std::nullopt;
  }
}
