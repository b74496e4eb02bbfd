// Tells the host when input has been read, so that a script can type and click at the guest's own pace.
#pragma once

namespace board {

// Call it after the board's console protocols are installed. What was typed is never told.
void TraceInput();

}  // namespace board
