// Taking the boot-manager phase over from the emulator's stock firmware.
#pragma once

namespace board {

// Starts the drivers of every device, not only the consoles'.
void ConnectAllControllers();

// Removes what no real board would show: the stock menu's boot option and hot keys, which come back at every start, and
// the file system from which the board itself was loaded.
void RemoveStockLeftovers();

}  // namespace board
