// The emulator's debug console, as the destination of status codes and so of DebugPrint.
#pragma once

namespace board {

void InstallDebugLog();

}  // namespace board
