// The machine's SATA drives hang on a controller that the driver does not know. This shows each of them once more, as
// disk information on a port of the simulated chipset.
#pragma once

#include <cstdint>

namespace board {

void InstallSataPorts(uint8_t generation);

}  // namespace board
