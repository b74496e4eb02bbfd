// A box with a progress bar. It stays on screen between the calls, while the caller does its work.
#pragma once

#include <string_view>

#include "platform/uefi/post_services.h"

// Opening and updating end in a modal loop, so a progress display must be showing (CApplication::ShowProgress). An
// update needs a `box`, though nothing is kept in it.
EFI_STATUS GuiProgressBox(uint8_t action, std::u16string_view title, std::u16string_view message, uint64_t percent,
                          void** box);

// PostServicesProtocol::ShowProgressBox while the front end runs: GuiProgressBox with that flag set.
EFI_STATUS EFIAPI GuiProgressBoxEntry(uint8_t action, const char16_t* title, const char16_t* message,
                                      const char16_t* legend, uint64_t percent, void** box, PostKey* key);
