// The virtual board: what a motherboard's firmware has to supply around the driver. It uses plain UEFI services only,
// so the same code runs in the emulator (see board/emulator) and in the sandbox.
#pragma once

namespace board {

// Installs the board's protocols, variables and forms. Call it with the consoles connected, before the driver starts.
void Install();

// The boot-manager phase, after the driver's entry: brings the boot options up to date with the drives, disarms the
// watchdog and hands the machine to the driver. Returns only when the driver is missing or gives up.
void RunBootManager();

}  // namespace board
