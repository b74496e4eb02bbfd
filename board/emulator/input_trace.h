// Tells the host when input has been read, and ticks while the guest runs, so that a script can type, click and wait
// at the guest's own pace.
#pragma once

namespace board {

// Call it after the board's console protocols are installed. What was typed is never told.
void TraceInput();

}  // namespace board
