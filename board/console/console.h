// The console protocols that the driver expects of a platform, made from the standard ones.
#pragma once

namespace board {

void InstallConsoleControl();
void InstallKeyboard();
void InstallPointer();

}  // namespace board
