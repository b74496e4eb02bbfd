// The protocols that the driver's board handlers call at power-on and around a boot.
#pragma once

namespace board {

void InstallPlatformHooks();

}  // namespace board
