/*
 * Hands control back and forth between the test and a stack of fibres, of which only the one
 * pushed last gets turns. RunTasksUntil resumes it turn after turn and tries the condition in
 * between; the firmware gives control back by yielding in Idle or StopMachine. Once a stop reason
 * is set, no task is resumed or added until ResetScheduler clears the state.
 */
#include "sandbox/host/scheduler.h"

#include <memory>
#include <vector>

#include "sandbox/firmware/events.h"
#include "sandbox/host/fail.h"
#include "sandbox/host/fibre.h"
#include "sandbox/host/service.h"

namespace sandbox {
namespace {

// A notification function is left to finish unless it takes this long, so that tests see the firmware at rest.
constexpr uint64_t NOTIFICATION_PATIENCE = 5 * MILLISECOND;
// A fast timer that polls for keys must not use up all of the time.
constexpr uint64_t NOTIFICATION_POLL_DISCOUNT = 50;
// With TIME_LIMIT_MS at 120'000 this is 600 s of virtual time, summed over all direct calls since
// the last reset.
constexpr uint64_t DIRECT_CALL_LIMIT = 5 * Machine::TIME_LIMIT_MS * MILLISECOND;

struct Scheduler {
  std::vector<std::unique_ptr<Fibre>> tasks;
  std::unique_ptr<Fibre> idleTask;  // Gives timers a fibre to run on while there is no task.
  Fibre* current = nullptr;
  uint64_t resumedAt = 0;
  uint64_t idleInDirectCalls = 0;
  uint64_t fruitlessPolls = 0;
  std::optional<Stop> stop;
} scheduler;

void Resume(Fibre& fibre) {
  const HostMemory host;
  scheduler.current = &fibre;
  scheduler.resumedAt = TheClock().Nanoseconds();
  fibre.Resume();
  scheduler.current = nullptr;
}

void RunOneTurn() {
  const HostMemory host;
  if (scheduler.tasks.empty()) {
    if (!scheduler.idleTask) {
      scheduler.idleTask = std::make_unique<Fibre>([] {
        for (;;) Idle(MILLISECOND);
      });
    }
    Resume(*scheduler.idleTask);
    return;
  }
  // PushTask refuses to work on a fibre, so the last task is still the same one after the turn.
  Resume(*scheduler.tasks.back());
  if (scheduler.tasks.back()->Finished()) scheduler.tasks.pop_back();
}

void RequireTestSide() {
  if (OnFibre()) Fail("a task cannot run or restart the machine that it runs on; it may use QueueKey");
}

}  // namespace

void ResetScheduler() {
  RequireTestSide();
  scheduler = {};
}

void PushTask(std::function<void()> task) {
  RequireTestSide();
  if (scheduler.stop) Fail("the machine has stopped: restart it first");
  const HostMemory host;
  scheduler.tasks.push_back(std::make_unique<Fibre>([task] { CallOut(task); }));
}

size_t TaskCount() { return scheduler.tasks.size(); }

bool RunTasksUntil(const std::function<bool()>& condition, uint64_t limitNanoseconds) {
  RequireTestSide();
  const uint64_t deadline = TheClock().Nanoseconds() + limitNanoseconds;
  // The condition comes before the limits, so it counts as met even at the deadline or after a
  // stop.
  while (!condition()) {
    if (scheduler.stop || TheClock().Nanoseconds() >= deadline) return false;
    RunOneTurn();
  }
  return true;
}

uint64_t FruitlessPolls() { return scheduler.fruitlessPolls; }

std::optional<Stop> StopReason() { return scheduler.stop; }

bool OnFibre() { return scheduler.current != nullptr; }

void Idle(uint64_t nanoseconds) {
  const HostMemory host;
  Clock& clock = TheClock();
  clock.AdvanceTo(clock.Nanoseconds() + nanoseconds);
  // At raised TPL a fibre keeps its turn until 5 ms have passed since it was resumed: with idles
  // of 1 ms and nothing else moving the clock, the fifth one yields.
  if (!OnFibre()) {
    scheduler.idleInDirectCalls += nanoseconds;
    if (scheduler.idleInDirectCalls > DIRECT_CALL_LIMIT)
      Fail("hang: the firmware waits for something that never comes");
  } else if (!AtRaisedTpl() || clock.Nanoseconds() - scheduler.resumedAt >= NOTIFICATION_PATIENCE) {
    scheduler.current->Yield();
  }
}

void NoteFruitlessPoll() { ++scheduler.fruitlessPolls; }

void IdleAfterPoll(uint64_t nanoseconds) {
  Idle(AtRaisedTpl() ? nanoseconds / NOTIFICATION_POLL_DISCOUNT : nanoseconds);
}

void StopMachine(Stop reason) {
  // The first reason is kept. On a fibre the Yield below does not come back, as nothing resumes a
  // stopped task.
  if (!scheduler.stop) scheduler.stop = reason;
  if (OnFibre()) scheduler.current->Yield();
}

}  // namespace sandbox
