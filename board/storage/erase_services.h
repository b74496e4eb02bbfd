// What the platform's storage drivers offer to secure erase.
#pragma once

namespace board {

// Publishes the storage mode, marks the NVMe controllers, and lists the SATA drives. As on a real board these are
// frozen, unless the last reset was made to thaw them. After the system, whose SATA ports describe the drives.
void InstallEraseServices();

}  // namespace board
