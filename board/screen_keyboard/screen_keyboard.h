// An on-screen keyboard, as setup's drawing client. It comes up when an edit box is clicked, away from that box, and
// goes at the first key of a real keyboard.
#pragma once

#include <optional>

namespace board {

void InstallScreenKeyboard();

// These two are for the keyboard service.
std::optional<char16_t> TakeScreenKey();
void DismissScreenKeyboard();

}  // namespace board
