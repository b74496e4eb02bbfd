// Measures and sets the strings of a form.
#pragma once

#include <string_view>

#include "platform/uefi/hii_database.h"

// In narrow columns; 0 for a missing string.
size_t GetHiiStringDisplayWidth(EFI_HII_HANDLE handle, uint16_t id);
// The widest of the lines that CR LF separates.
size_t GetHiiStringMaxLineWidth(EFI_HII_HANDLE handle, uint16_t id);

// Sets the string in every language of the table of Languages(); id 0 makes a new one. Returns its id.
uint16_t SetStringInAllLanguages(EFI_HII_HANDLE handle, uint16_t id, std::u16string_view text);
