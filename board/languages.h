// The languages that the board offers.
#pragma once

#include "platform/bytes.h"

namespace board {

// Publishes "PlatformLangCodes", and starts a new board in English.
void InstallLanguages();

// At every start the stock firmware replaces a "PlatformLang" that is not one of its own. InstallLanguages then puts
// back the one kept here.
void KeepLanguage(ByteSpan code);

}  // namespace board
