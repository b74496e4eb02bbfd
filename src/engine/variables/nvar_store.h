// Reads the firmware's NVAR store format, in which the default images are kept. An image is an NVRAM variable, so
// none of its lengths is trusted.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/bytes.h"
#include "platform/uefi/base.h"

// The variable's latest value, as a part of `store`; nothing when no valid record names it.
std::optional<ByteSpan> GetNvarVariable(ByteSpan store, std::u16string_view name, const EFI_GUID& guid);
