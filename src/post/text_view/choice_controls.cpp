#include "post/text_view/choice_controls.h"

#include <algorithm>

#include "engine/forms/callbacks.h"
#include "engine/forms/question_options.h"
#include "engine/hii/hii_strings.h"
#include "engine/setup_data/question_ifr.h"
#include "engine/support/print.h"
#include "engine/variables/variable_cache.h"
#include "engine/variables/variable_index.h"

namespace {

// The number of options when none has the value.
size_t IndexOf(const QuestionOptions& choices, uint64_t value) {
  return std::ranges::find(choices.options, value, &QuestionOption::value) - choices.options.begin();
}

std::u16string OptionText(const QuestionOptions& choices, uint64_t value) {
  const size_t index = IndexOf(choices, value);
  const bool known = index < choices.options.size();
  return Format(u"[%s]", known ? GetHiiString(choices.hiiHandle, choices.options[index].textId) : u" ");
}

}  // namespace

std::optional<std::u16string> OneOfControl::Value() const {
  return OptionText(GetQuestionOptions(question_), ReadNumber());
}

void OneOfControl::Activate() {
  const QuestionOptions choices = GetQuestionOptions(question_);
  if (choices.options.empty()) return;
  AskChoice([this, options = choices.options](size_t index) {
    Choose(options[index].value);
  }).SetCurrent(IndexOf(choices, ReadNumber()));
}

bool OneOfControl::HandleKey(const ActionRecord& action) {
  const uint32_t code = action.Code();
  if (code != ACTION_PLUS && code != ACTION_MINUS) return false;
  const QuestionOptions choices = GetQuestionOptions(question_);
  if (IsOrderVariable(question_.variableIndex)) {
    MoveInOrder(code == ACTION_PLUS);
  } else if (const size_t count = choices.options.size()) {
    Choose(choices.options[(IndexOf(choices, ReadNumber()) + (code == ACTION_PLUS ? 1 : count - 1)) % count].value);
  }
  return true;
}

void OneOfControl::Choose(uint64_t value) {
  CommitValue(BytesOf(value).first(std::min(GetControlValueWidth(question_), sizeof(value))));
}

// Writing the entry at its neighbour's place makes the two change places; the order refuses a place beyond its ends.
void OneOfControl::MoveInOrder(bool up) {
  const auto entry = static_cast<uint16_t>(ReadNumber());
  const uint16_t offset = GetQuestionVarOffset(question_);
  const bool disabled = entry == GetQuestionOptions(question_).options.back().value;
  if (disabled || (up && offset < sizeof(entry))) return;
  const auto neighbour = static_cast<uint16_t>(up ? offset - sizeof(entry) : offset + sizeof(entry));
  Change([&] { Notify(ValueRecord{question_.variableIndex, neighbour, sizeof(entry), &entry}); });
}

// The values up to the first empty container.
std::vector<uint64_t> OrderedListControl::ReadOrder() const {
  const size_t width = GetOrderedListElementSize(question_).width;
  std::vector<uint64_t> order;
  for (size_t offset = 0; offset < GetQuestionStorageWidth(question_); offset += width) {
    uint64_t value = 0;
    ReadVariablePart(question_.variableIndex, GetQuestionVarOffset(question_) + offset, width, &value);
    if (value == 0) break;
    order.push_back(value);
  }
  return order;
}

std::optional<std::u16string> OrderedListControl::Value() const {
  const QuestionOptions choices = GetQuestionOptions(question_);
  std::u16string rows;
  for (const uint64_t value : ReadOrder()) rows += (rows.empty() ? u"" : u"\n") + OptionText(choices, value);
  return rows;
}

void OrderedListControl::Activate() {
  order_.clear();
  for (const QuestionOption& option : GetQuestionOptions(question_).options) order_.push_back(option.value);
  if (order_.empty()) return;
  list_ = &AskChoice([this](size_t) { WriteOrder(); });
  size_t placed = 0;
  for (const uint64_t value : ReadOrder()) {
    const auto row = std::find(order_.begin() + placed, order_.end(), value);
    if (row != order_.end()) Swap(placed++, row - order_.begin());
  }
}

void OrderedListControl::Swap(size_t first, size_t second) {
  std::swap(order_[first], order_[second]);
  list_->SwapItems(first, second);
}

bool OrderedListControl::InterceptPopupAction(const ActionRecord& action) {
  const uint32_t code = action.Code();
  const size_t current = list_->Current();
  const size_t currentRow = list_->Row() + 1 + current;
  const bool up = code == ACTION_PLUS || (code == ACTION_DRAG && action.pointer.row < currentRow);
  const bool down = code == ACTION_MINUS || (code == ACTION_DRAG && action.pointer.row > currentRow);
  if ((up && current > 0) || (down && current + 1 < order_.size())) {
    const size_t next = up ? current - 1 : current + 1;
    Swap(current, next);
    list_->SetCurrent(next);
  }
  return up || down;
}

void OrderedListControl::WriteOrder() {
  const size_t width = GetOrderedListElementSize(question_).width;
  std::vector<uint8_t> bytes(GetQuestionStorageWidth(question_));
  const size_t count = std::min(order_.size(), bytes.size() / width);
  for (size_t i = 0; i < count; ++i) std::ranges::copy(BytesOf(order_[i]).first(width), bytes.begin() + i * width);
  FormCallbacks().orderedListCount = static_cast<uint16_t>(count);
  CommitValue(bytes);
  FormCallbacks().orderedListCount = 0;
}
