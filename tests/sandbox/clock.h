// Virtual time. It passes only when the firmware stalls, waits or polls in vain, or when a test says so.
#pragma once

#include <cstdint>

namespace sandbox {

inline constexpr uint64_t MICROSECOND = 1000, MILLISECOND = 1000 * MICROSECOND, SECOND = 1000 * MILLISECOND;

class Clock {
 public:
  uint64_t Nanoseconds() const { return now_; }
  uint64_t Milliseconds() const { return now_ / MILLISECOND; }

  // Lets time pass as if the running code were that slow: timers fire, but no task goes on.
  void Advance(uint64_t ms);

  // What a poll that finds no key costs, and so one pass of an idle message loop: 1 ms at first. With 0, time stands
  // still while input is handled.
  void SetPollTime(uint64_t nanoseconds) { pollTime_ = nanoseconds; }
  uint64_t PollTime() const { return pollTime_; }

  // The time-stamp counter runs at 1 GHz. Reading it is free until the reads amount to a busy loop.
  uint64_t ReadTimeStamp();

  // Moves on to the given time, firing each timer on the way when it is due.
  void AdvanceTo(uint64_t nanoseconds);

 private:
  uint64_t now_ = 10 * SECOND;
  uint64_t pollTime_ = MILLISECOND;
  uint64_t readsInARow_ = 0;
};

Clock& TheClock();

}  // namespace sandbox
