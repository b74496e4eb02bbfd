// The simulated flash: a PCI memory device behind which the emulator keeps the file flash.bin.
#pragma once

#include "platform/bytes.h"

namespace board {

// Empty when the machine has none.
MutableByteSpan FindFlashChip();

}  // namespace board
