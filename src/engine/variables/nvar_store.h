// Reads the firmware's NVAR store format, in which the default images are kept. An image is an NVRAM variable, so
// none of its lengths is trusted.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "platform/uefi/base.h"

// The variable's latest value, as a part of `store`; nothing when no valid record names it.
std::optional<std::span<const uint8_t>> GetNvarVariable(std::span<const uint8_t> store, std::u16string_view name,
                                                        const EFI_GUID& guid);
