#include "gui/core/application.h"

#include <algorithm>
#include <utility>

#include "engine/forms/hii_notifications.h"
#include "gui/core/page_host.h"
#include "gui/core/pending_callback.h"
#include "gui/core/time_base.h"
#include "platform/uefi/pointer_cursor.h"

namespace {

// Stores the entry in the first place that `isFree` accepts.
template <typename Table, typename Predicate>
int Occupy(Table& table, const typename Table::value_type& entry, Predicate isFree) {
  const auto place = std::ranges::find_if(table, isFree);
  if (place == table.end()) return CApplication::NO_SLOT;
  *place = entry;
  return static_cast<int>(place - table.begin());
}

constexpr auto IS_NULL = [](const auto* listener) { return listener == nullptr; };
constexpr auto HAS_NO_HANDLER = [](const auto& entry) { return entry.handler == nullptr; };

template <typename Table, typename Operation, typename... Arguments>
void Broadcast(const Table& listeners, Operation operation, Arguments... arguments) {
  for (auto* listener : listeners) {
    if (listener) (listener->*operation)(arguments...);
  }
}

}  // namespace

CApplication& GetApplication() {
  static auto* const application = new CApplication;
  return *application;
}

CApplication::CApplication() { OpenKeyboard(); }

void CApplication::RunMessageLoop() {
  quit_ = false;
  while (!quit_) RunPass();
}

void CApplication::RunPass() {
  PaintAndPoll();
  const auto request = std::exchange(pageSwitch_, std::nullopt);
  if (request && pageHost_) pageHost_->ShowNodePage(request->node, request->focusItem);
  if (HiiNotificationsPending()) {
    ProcessHiiNotifications();
    DrainHiiNotifications();
  }
  RunPendingCallbacks();
  if (pointerAdapter_) pointerAdapter_->Protocol()->Service(pointerAdapter_.get());
}

void CApplication::RunModalLoop() {
  // A message box that opens over a dialog must not take the dialog's loop with it when it closes.
  const bool outerLoopEnded = std::exchange(modalEnd_, false);
  do {
    PaintAndPoll();
    RunPendingCallbacks();
  } while (!modalEnd_ && !progressShowing_);
  modalEnd_ = outerLoopEnded;
}

std::optional<uint16_t> CApplication::RunDialogLoop() {
  const ScopedValue open(dialogOpen_, true);
  // Put back afterwards, for a list that is open beneath this one.
  const ScopedValue row(dialogRow_, std::nullopt);
  RunModalLoop();
  return dialogRow_;
}

void CApplication::RunPageLoopInDialog() {
  const ScopedValue open(dialogOpen_, false);
  RunModalLoop();
}

void CApplication::EndDialogWithRow(uint16_t row) {
  dialogRow_ = row;
  EndModalLoop();
}

void CApplication::PaintAndPoll() {
  FireAppEventIfRequested(APP_EVENT_RENDER);
  FireAppEventIfRequested(APP_EVENT_COMPOSITE);
  FireAppEventIfRequested(APP_EVENT_ANIMATE);
  PollKeyboard();
  PollPointer();
  RunTicks();
}

void CApplication::FireAppEventIfRequested(AppEvent event) {
  if (!IsAppEventRequested(event)) return;
  requestedEvents_ &= ~(1u << event);
  FireAppEvent(event);
}

void CApplication::FireAppEvent(AppEvent event) {
  for (const EventEntry& entry : eventHandlers_) {
    if (entry.handler && entry.event == event) entry.handler->OnAppEvent(event, entry.parameter);
  }
}

void CApplication::RunTicks() {
  const uint64_t now = NowInMilliseconds();
  for (TickEntry& entry : tickHandlers_) {
    // The time advances before each call: a handler may run a modal loop, whose passes come here too.
    while (entry.handler && entry.lastMs + entry.periodMs <= now) {
      entry.lastMs += entry.periodMs;
      entry.handler->OnTick();
    }
  }
}

int CApplication::AddAppEventHandler(CAppEventHandler* handler, AppEvent event, uint32_t parameter) {
  return Occupy(eventHandlers_, {handler, event, parameter}, HAS_NO_HANDLER);
}

int CApplication::AddTickHandler(CTickHandler* handler, uint32_t periodMs) {
  if (periodMs == 0) return NO_SLOT;
  return Occupy(tickHandlers_, {handler, periodMs, NowInMilliseconds()}, HAS_NO_HANDLER);
}

int CApplication::AddKeyListener(CKeyListener* listener) { return Occupy(keyListeners_, listener, IS_NULL); }

int CApplication::AddPointerListener(CPointerListener* listener) {
  return Occupy(pointerListeners_, listener, IS_NULL);
}

void CApplication::RemoveTickHandler(CTickHandler* handler) {
  for (TickEntry& entry : tickHandlers_) {
    if (entry.handler == handler) entry = {};
  }
}

void CApplication::RemoveKeyListener(CKeyListener* listener) { std::ranges::replace(keyListeners_, listener, nullptr); }

void CApplication::RemovePointerListener(CPointerListener* listener) {
  std::ranges::replace(pointerListeners_, listener, nullptr);
}

void CApplication::AddFocusItemAll(CElement* element, bool enabled) {
  Broadcast(keyListeners_, &CKeyListener::AddItem, element, enabled);
}

void CApplication::ReorderFocusItemsAll(std::span<CElement* const> elements) {
  Broadcast(keyListeners_, &CKeyListener::ReorderItems, elements);
}

void CApplication::InsertFocusChainAll(CElement* after, std::span<CElement* const> elements) {
  Broadcast(keyListeners_, &CKeyListener::InsertChain, after, elements);
}

void CApplication::RemoveFocusChainAll(CElement* after, std::span<CElement* const> elements) {
  Broadcast(keyListeners_, &CKeyListener::RemoveChain, after, elements);
}

void CApplication::ClearFocusItemsAll() { Broadcast(keyListeners_, &CKeyListener::ClearItems); }
void CApplication::SetFocusAll(CElement* element) { Broadcast(keyListeners_, &CKeyListener::SetFocus, element); }
void CApplication::ClearFocusAll(CElement* element) { Broadcast(keyListeners_, &CKeyListener::ClearFocus, element); }
void CApplication::FocusFirstAll() { Broadcast(keyListeners_, &CKeyListener::FocusFirst); }
void CApplication::EnsureFocusAll() { Broadcast(keyListeners_, &CKeyListener::EnsureFocus); }

CElement* CApplication::GetFocusItem(FocusItemKind kind) const {
  CElement* answer = nullptr;
  for (const CKeyListener* listener : keyListeners_) {
    if (CElement* item = listener ? listener->GetItem(kind) : nullptr) answer = item;
  }
  return answer;
}

void CApplication::ResetPointerHoverAll() { Broadcast(pointerListeners_, &CPointerListener::ResetHover); }

void CApplication::CancelPointerCapture() {
  Broadcast(pointerListeners_, &CPointerListener::CancelCapture);
  // The first is the input manager; the others listen only for the length of a gesture.
  std::fill(pointerListeners_.begin() + 1, pointerListeners_.end(), nullptr);
}
