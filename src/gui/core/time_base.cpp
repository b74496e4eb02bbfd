#include "gui/core/time_base.h"

#include <algorithm>

#include "platform/firmware.h"
#include "platform/hardware.h"

namespace {

constexpr uint64_t MS_PER_SECOND = 1000;
constexpr UINTN CALIBRATION_MICROSECONDS = 1000;
constexpr int CALIBRATION_ROUNDS = 3;

uint64_t ticksPerSecond = 0;

uint64_t TicksOfOneStall() {
  const uint64_t start = ReadTimeStampCounter();
  BootServices()->Stall(CALIBRATION_MICROSECONDS);
  return ReadTimeStampCounter() - start;
}

}  // namespace

uint64_t GetTscFrequency() {
  if (ticksPerSecond == 0) {
    // An interrupt can make a stall many times too long, which would slow every timer and animation by as much.
    uint64_t shortest = TicksOfOneStall();
    for (int round = 1; round < CALIBRATION_ROUNDS; ++round) shortest = std::min(shortest, TicksOfOneStall());
    // Callers divide by it, even on a machine whose counter stands still.
    ticksPerSecond = std::max<uint64_t>(shortest, 1) * MS_PER_SECOND;
  }
  return ticksPerSecond;
}

// The frequency is a multiple of 1000, so this is exact and cannot overflow.
uint64_t TicksToMilliseconds(uint64_t ticks) { return ticks / (GetTscFrequency() / MS_PER_SECOND); }

uint64_t NowInMilliseconds() {
  GetTscFrequency();  // The first call takes milliseconds, which are past by the time the caller has the answer.
  return TicksToMilliseconds(ReadTimeStampCounter());
}
