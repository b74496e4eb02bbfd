// What a board maker sets for the flash utility. The values are in driver/build_settings.cpp.
#pragma once

#include <span>

#include "platform/uefi/base.h"

// Typing it frees the keyboard, which is locked while the flash is written.
extern const char16_t CONSOLE_LOCK_PASSWORD[];
// The kinds of GUID-defined section that an update image may use. The platform supplies their decoders.
extern const std::span<const EFI_GUID> SECTION_DECODERS;
