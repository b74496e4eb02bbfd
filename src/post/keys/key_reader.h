// Reads key records from the console input.
#pragma once

#include "platform/uefi/key_code_input.h"

// Null when the console input does not offer it.
KeyCodeInputProtocol* ConsoleKeyInput();

// A report that only changes a modifier counts as EFI_NOT_READY.
EFI_STATUS ReadKeyCode(KeyCodeInputProtocol& input, KeyCodeData& key);
// The same, and the keys buffered behind the first are dropped.
EFI_STATUS ReadFirstKeyOfBurst(KeyCodeInputProtocol& input, KeyCodeData& key);

// Waits for the first key of a burst; `timeout` is in units of 100 ns. EFI_NOT_READY when none came.
EFI_STATUS ReadKeyWithTimeout(KeyCodeData& key, uint64_t timeout);

void ResetConsoleInput();
