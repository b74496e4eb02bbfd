// The languages that the board offers.
#pragma once

namespace board {

// Publishes "PlatformLangCodes", and starts a new board in English.
void InstallLanguages();

}  // namespace board
