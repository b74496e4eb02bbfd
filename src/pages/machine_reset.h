// The reset control port, through which the power is taken away from the whole machine, the drives included.
#pragma once

#include <cstdint>

inline constexpr uint16_t RESET_CONTROL_PORT = 0xCF9;
// Set by the platform when the new settings need the power taken away.
inline constexpr uint8_t RESET_CONTROL_FULL = 0x08;
inline constexpr uint8_t RESET_CONTROL_FULL_RESET_NOW = 0x0E;

// Resets the machine by taking the power away, from the drives too.
[[noreturn]] void FullReset();
