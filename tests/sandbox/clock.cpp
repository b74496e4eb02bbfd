/*
 * Moves virtual time forward, firing timers as they fall due; a long run of time-stamp reads
 * counts as waiting.
 */
#include "sandbox/clock.h"

#include <algorithm>

#include "sandbox/firmware/events.h"
#include "sandbox/host/scheduler.h"

namespace sandbox {
namespace {

constexpr uint64_t FREE_READS = 10'000;
constexpr uint64_t BUSY_READ_TIME = 100 * MICROSECOND;

}  // namespace

Clock& TheClock() {
  static Clock clock;
  return clock;
}

void Clock::Advance(uint64_t ms) { AdvanceTo(now_ + ms * MILLISECOND); }

uint64_t Clock::ReadTimeStamp() {
  if (++readsInARow_ > FREE_READS) {
    Idle(BUSY_READ_TIME);
    // AdvanceTo clears the count, so it goes back to the limit and the next read costs time again.
    readsInARow_ = FREE_READS;
  }
  return now_;
}

void Clock::AdvanceTo(uint64_t nanoseconds) {
  const HostMemory host;
  readsInARow_ = 0;
  for (uint64_t due = NextTimerDue(); due <= nanoseconds; due = NextTimerDue()) {
    now_ = std::max(now_, due);
    FireDueTimers();
  }
  now_ = std::max(now_, nanoseconds);
}

}  // namespace sandbox
