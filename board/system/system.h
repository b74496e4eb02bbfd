// Brings the simulated machine up as its stored settings say, and publishes what it consists of.
#pragma once

#include <cstdint>

namespace board {

// Choose it before the board is installed. 1 to 5 suit SetupFront and 6 SetupFrontG6; any other is unknown to both.
inline uint8_t ProcessorGeneration = 2;

// After the forms, whose variables it reads and whose texts it fills in.
void InstallSystem();

}  // namespace board
