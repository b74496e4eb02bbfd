// The simulated PCI tree: the chipset with its SATA controller, and the five slots. It exists beside the devices of
// the emulator or the sandbox, which it does not describe.
#pragma once

#include "board/chips/chip_bus.h"

namespace board {

// The root port that the chipset hangs on.
PciAddress ChipsetBridge(uint8_t generation);
constexpr uint8_t CHIPSET_SATA_FUNCTION = 1;

// With every slot empty.
void BuildPciTree(uint8_t generation);

// The slots that take a graphics card. Generations 1, 3 and 4 have no lanes for the second.
enum class GraphicsSlot { FIRST, SECOND, CHIPSET };
void PlugGraphicsCard(GraphicsSlot slot, uint16_t vendorId);

}  // namespace board
