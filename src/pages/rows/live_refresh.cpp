#include "pages/rows/live_refresh.h"

#include <algorithm>

#include "engine/forms/callbacks.h"
#include "engine/forms/question_value.h"
#include "engine/setup_data/condition_ifr.h"
#include "engine/setup_data/setup_data.h"
#include "pages/menu/page_lookup.h"

namespace {

// An action under a condition with this key has its driver rewrite the texts of the row above it.
constexpr uint16_t LIVE_ACTION_KEY = 11;
constexpr int MONITOR_CALLBACK_SECONDS = 3;
constexpr int READING_SECONDS = 3;
constexpr int CLOCK_INTERVALS_PER_SECOND = 5;
constexpr int INTERVALS_PER_SECOND = 10;

bool IsDateOrTime(const QuestionRecord& question) {
  return question.controlType == CONTROL_TYPE_DATE || question.controlType == CONTROL_TYPE_TIME;
}

// The monitor form's drivers deliver their readings when called back.
bool IsMonitorReading(const QuestionRecord& question) {
  return question.RefreshInterval() == 0 && question.controlType == CONTROL_TYPE_POPUP &&
         question.HasFlag(QUESTION_FLAG_CALLBACK) && IsBoardForm(*GetPageByIndex(question.pageIndex), FORM_MONITOR);
}

// 0 for a question that is never refreshed.
int RefreshSeconds(const QuestionRecord& question) {
  const int interval = question.RefreshInterval();
  if (interval == 0) return IsMonitorReading(question) ? MONITOR_CALLBACK_SECONDS : 0;
  if (question.controlType == CONTROL_TYPE_ACTION) return interval;
  return std::max(1, interval / (IsDateOrTime(question) ? CLOCK_INTERVALS_PER_SECOND : INTERVALS_PER_SECOND));
}

void RefreshLiveAction(const QuestionRecord& question, MenuItem& item) {
  if (GetSuppressIfValue(question.condition, question.opcode) != LIVE_ACTION_KEY) return;
  if (question.HasFlag(QUESTION_FLAG_CALLBACK)) CallControlCallbackRetrieve(question);
  if (!item.node) return;
  const MenuNode* row = item.node->parent;
  const auto& rows = row->parent->children;
  const auto place = std::ranges::find(rows, row, &std::unique_ptr<MenuNode>::get);
  if (place != rows.begin()) UpdateNodeCondition(**(place - 1));
}

void RefreshQuestion(const QuestionRecord& question, MenuItem& item) {
  if (IsMonitorReading(question)) {
    if (IsPointerBusy()) return;
    SaveControlValueBeforeCallback(nullptr);
    CallControlCallback(question, EFI_BROWSER_ACTION_CHANGED);
  } else {
    if (question.controlType == CONTROL_TYPE_ACTION) RefreshLiveAction(question, item);
    ReadControlValue(question);
  }
  // The driver may have had the page rebuilt.
  if (item.node) UpdateNodeCondition(*item.node->parent);
}

}  // namespace

void StartLiveRefresh(MenuItem& item, const Ref<ControlRow>& row) {
  const int seconds = RefreshSeconds(row->Question());
  if (seconds == 0) return;
  item.onRefresh = [&item, row, seconds, remaining = seconds]() mutable {
    if (--remaining > 0) return;
    remaining = seconds;
    RefreshQuestion(row->Question(), item);
  };
}

void StartReadingRefresh(MenuItem& item) {
  item.onRefresh = [&item, remaining = READING_SECONDS]() mutable {
    if (--remaining > 0) return;
    remaining = READING_SECONDS;
    if (!IsPointerBusy() && item.node->element && item.node->element->IsOnScreen()) item.node->MarkDirty(DIRTY_VALUE);
  };
}

void TickControlRefresh(MenuNode& content) {
  std::vector<Ref<MenuItem>> live;
  content.ForEach([&](MenuNode& node) {
    if (node.item->onRefresh) live.push_back(node.item);
  });
  for (MenuItem* item : live) {
    if (item->node) item->onRefresh();
  }
}

bool IsPointerBusy() {
  const PointerAdapter* adapter = GetApplication().GetPointerAdapter();
  return adapter && adapter->Protocol()->IsBusy(adapter->Protocol()) != 0;
}
