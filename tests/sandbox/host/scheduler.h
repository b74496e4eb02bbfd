// Passes control between the test and the firmware's tasks.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "sandbox/machine.h"

namespace sandbox {

// For the test's side.
void ResetScheduler();
void PushTask(std::function<void()> task);
size_t TaskCount();
bool RunTasksUntil(const std::function<bool()>& condition, uint64_t limitNanoseconds);
uint64_t FruitlessPolls();
std::optional<Stop> StopReason();

// For the firmware's side.
bool OnFibre();
void Idle(uint64_t nanoseconds);  // Time passes, and the test gets its turn.
void NoteFruitlessPoll();
void IdleAfterPoll(uint64_t nanoseconds);
void StopMachine(Stop reason);  // Returns only when the test called the firmware directly.

}  // namespace sandbox
