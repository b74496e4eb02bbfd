// What an option list shares with the dialog that runs it modally.
#pragma once

#include <cstdint>

// Set by a dialog while it runs its modal loop. An option list then ends that loop in place of reporting a row.
inline bool DialogOpen = false;
// The row that was activated last, in any list.
inline uint16_t PopupChoice = 0;
// Set when a row ended a modal loop. The dialog clears it.
inline bool PopupConfirmed = false;
