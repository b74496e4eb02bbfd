#include "sandbox/firmware/events.h"

#include <algorithm>
#include <map>
#include <optional>
#include <vector>

#include "sandbox/clock.h"
#include "sandbox/host/fail.h"
#include "sandbox/host/scheduler.h"
#include "sandbox/host/service.h"

namespace sandbox {
namespace {

constexpr uint64_t NEVER = UINT64_MAX;
constexpr uint64_t TIMER_UNIT = 100;               // Nanoseconds.
constexpr uint64_t TIMER_TICK = 10 * MILLISECOND;  // What a period of 0 means.
constexpr uint64_t CHECKS_PER_POLL = 10;

struct Event {
  uint32_t type = 0;
  EFI_TPL tpl = 0;
  EFI_EVENT_NOTIFY notify = nullptr;
  void* context = nullptr;
  std::optional<EFI_GUID> group = {};
  bool (*hasInput)() = nullptr;
  bool signalled = false;
  uint64_t due = NEVER;
  uint64_t period = 0;
};

// An event is known by a number that is never used again, so a stale one is always recognised.
struct Events {
  std::map<EFI_EVENT, Event> open;
  std::vector<EFI_EVENT> pending;
  uintptr_t lastNumber = 0xE0000000;
  EFI_TPL tpl = TPL_APPLICATION;
} events;

Event* Find(EFI_EVENT handle) {
  const auto found = events.open.find(handle);
  return found == events.open.end() ? nullptr : &found->second;
}

// Real firmware would read freed memory here.
Event* FindForService(EFI_EVENT handle, const char* service) {
  Event* event = Find(handle);
  if (handle && !event) Fail("%s: %p is not an open event", service, handle);
  return event;
}

EFI_EVENT Add(const Event& event) {
  const auto handle = reinterpret_cast<EFI_EVENT>(++events.lastNumber);
  events.open[handle] = event;
  return handle;
}

EFI_TPL RaiseTpl(EFI_TPL tpl) {
  if (tpl < events.tpl || tpl > TPL_HIGH_LEVEL) Fail("RaiseTPL from %zu to %zu", size_t{events.tpl}, size_t{tpl});
  return std::exchange(events.tpl, tpl);
}

void RestoreTpl(EFI_TPL tpl) {
  if (tpl > events.tpl) Fail("RestoreTPL from %zu to %zu", size_t{events.tpl}, size_t{tpl});
  for (;;) {
    const auto next = std::ranges::max_element(events.pending, {}, [](EFI_EVENT handle) { return Find(handle)->tpl; });
    if (next == events.pending.end() || Find(*next)->tpl <= tpl) break;
    const EFI_EVENT handle = *next;
    events.pending.erase(next);
    Event& event = *Find(handle);
    if (event.type & EVT_NOTIFY_SIGNAL) event.signalled = false;
    events.tpl = event.tpl;
    CallOut(EFI_EVENT_NOTIFY{event.notify}, handle, event.context);
  }
  events.tpl = tpl;
}

void QueueNotification(EFI_EVENT handle) {
  if (std::ranges::find(events.pending, handle) == events.pending.end()) events.pending.push_back(handle);
}

void MarkSignalled(EFI_EVENT handle, Event& event) {
  event.signalled = true;
  if (event.type & EVT_NOTIFY_SIGNAL) QueueNotification(handle);
}

EFI_STATUS CreateEventEx(uint32_t type, EFI_TPL tpl, EFI_EVENT_NOTIFY notify, const void* context,
                         const EFI_GUID* group, EFI_EVENT* handle) {
  const uint32_t notifyKind = type & (EVT_NOTIFY_SIGNAL | EVT_NOTIFY_WAIT);
  if (!handle || notifyKind == (EVT_NOTIFY_SIGNAL | EVT_NOTIFY_WAIT)) return EFI_INVALID_PARAMETER;
  if (notifyKind && (!notify || (tpl != TPL_CALLBACK && tpl != TPL_NOTIFY))) return EFI_INVALID_PARAMETER;
  Event event{type, tpl, notify, const_cast<void*>(context)};
  if (group) event.group = *group;
  *handle = Add(event);
  return EFI_SUCCESS;
}

EFI_STATUS CreateEvent(uint32_t type, EFI_TPL tpl, EFI_EVENT_NOTIFY notify, const void* context, EFI_EVENT* handle) {
  return CreateEventEx(type, tpl, notify, context, nullptr, handle);
}

EFI_STATUS CloseEvent(EFI_EVENT handle) {
  if (!FindForService(handle, "CloseEvent")) return EFI_INVALID_PARAMETER;
  std::erase(events.pending, handle);
  events.open.erase(handle);
  return EFI_SUCCESS;
}

EFI_STATUS SetTimer(EFI_EVENT handle, EFI_TIMER_DELAY kind, uint64_t time) {
  Event* event = FindForService(handle, "SetTimer");
  if (!event || !(event->type & EVT_TIMER) || kind > TimerRelative) return EFI_INVALID_PARAMETER;
  const uint64_t delay = time == 0 ? TIMER_TICK : std::min(time, NEVER / 2 / TIMER_UNIT) * TIMER_UNIT;
  event->period = kind == TimerPeriodic ? std::max(delay, MILLISECOND) : 0;
  event->due = kind == TimerCancel ? NEVER : TheClock().Nanoseconds() + delay;
  return EFI_SUCCESS;
}

EFI_STATUS TakeSignal(EFI_EVENT handle) {
  Event* event = FindForService(handle, "CheckEvent");
  if (!event || (event->type & EVT_NOTIFY_SIGNAL)) return EFI_INVALID_PARAMETER;
  if (event->hasInput) {
    if (event->hasInput()) return EFI_SUCCESS;
    NoteFruitlessPoll();
  } else if (!event->signalled && (event->type & EVT_NOTIFY_WAIT)) {
    QueueNotification(handle);
    RestoreTpl(events.tpl);
    event = Find(handle);
  }
  return event && std::exchange(event->signalled, false) ? EFI_SUCCESS : EFI_NOT_READY;
}

EFI_STATUS CheckEvent(EFI_EVENT handle) {
  const EFI_STATUS status = TakeSignal(handle);
  if (status == EFI_NOT_READY) IdleAfterPoll(TheClock().PollTime() / CHECKS_PER_POLL);
  return status;
}

EFI_STATUS WaitForEvent(size_t count, const EFI_EVENT* handles, size_t* index) {
  if (count == 0 || !handles) return EFI_INVALID_PARAMETER;
  if (events.tpl != TPL_APPLICATION) return EFI_UNSUPPORTED;
  for (;;) {
    for (size_t i = 0; i < count; ++i) {
      const EFI_STATUS status = TakeSignal(handles[i]);
      if (status == EFI_NOT_READY) continue;
      if (index) *index = i;
      return status;
    }
    Idle(MILLISECOND);
  }
}

// In slices, so that the test can step in at any millisecond.
EFI_STATUS Stall(size_t microseconds) {
  const uint64_t end = TheClock().Nanoseconds() + microseconds * MICROSECOND;
  while (TheClock().Nanoseconds() < end) Idle(std::min(MILLISECOND, end - TheClock().Nanoseconds()));
  return EFI_SUCCESS;
}

}  // namespace

void InitEvents(EFI_BOOT_SERVICES& services) {
  events = {.open = {}, .pending = {}, .lastNumber = events.lastNumber};
  Bind<RaiseTpl>(services.RaiseTPL);
  Bind<RestoreTpl>(services.RestoreTPL);
  Bind<CreateEvent>(services.CreateEvent);
  Bind<CreateEventEx>(services.CreateEventEx);
  Bind<CloseEvent>(services.CloseEvent);
  Bind<SignalEvent>(services.SignalEvent);
  Bind<SetTimer>(services.SetTimer);
  Bind<CheckEvent>(services.CheckEvent);
  Bind<WaitForEvent>(services.WaitForEvent);
  Bind<Stall>(services.Stall);
}

bool AtRaisedTpl() { return events.tpl > TPL_APPLICATION; }

size_t OpenEventCount() { return events.open.size(); }

bool IsOpenEvent(EFI_EVENT event) { return events.open.contains(event); }

EFI_STATUS SignalEvent(EFI_EVENT handle) {
  Event* event = FindForService(handle, "SignalEvent");
  if (!event) return EFI_INVALID_PARAMETER;
  const NotificationLock lock;
  if (event->group) SignalGroup(*event->group);
  MarkSignalled(handle, *event);
  return EFI_SUCCESS;
}

void SignalGroup(const EFI_GUID& group) {
  const NotificationLock lock;
  for (auto& [handle, event] : events.open) {
    if (event.group == group) MarkSignalled(handle, event);
  }
}

EFI_EVENT CreateInputEvent(bool (*hasInput)()) { return Add({.hasInput = hasInput}); }

uint64_t NextTimerDue() {
  uint64_t due = NEVER;
  for (const auto& [handle, event] : events.open) due = std::min(due, event.due);
  return due;
}

void FireDueTimers() {
  const NotificationLock lock;
  const uint64_t now = TheClock().Nanoseconds();
  for (auto& [handle, event] : events.open) {
    if (event.due > now) continue;
    event.due = event.period ? now + event.period : NEVER;
    SignalEvent(handle);
  }
}

NotificationLock::NotificationLock() : previous_(RaiseTpl(TPL_HIGH_LEVEL)) {}

NotificationLock::~NotificationLock() { RestoreTpl(previous_); }

}  // namespace sandbox
