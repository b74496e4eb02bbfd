// The chipset's reset control register.
#pragma once

#include "board/chips/chip_bus.h"

namespace board {

void PlugResetControl(ChipBus& bus);

}  // namespace board
