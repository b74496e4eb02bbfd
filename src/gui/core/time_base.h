// The front end's clock: the processor's time-stamp counter.
#pragma once

#include <cstdint>

// Ticks per second, measured on the first call.
uint64_t GetTscFrequency();
uint64_t TicksToMilliseconds(uint64_t ticks);
uint64_t NowInMilliseconds();
