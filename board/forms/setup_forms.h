// The board's own setup pages (setup.forms): their variables, their texts and their callbacks.
#pragma once

#include <string_view>

#include "platform/uefi/hii_database.h"

namespace board {

// Creates the variables that are missing, as on a new board, and publishes the forms and the default store.
void InstallSetupForms();

// Replaces the value of a named `text` line.
void SetFormText(EFI_STRING_ID id, std::u16string_view text);

}  // namespace board
