// LZMA streams as firmware files hold them: a 13-byte header, then the data.
#pragma once

#include <optional>

#include "platform/bytes.h"
#include "platform/uefi/base.h"

// What the stream expands to. Nothing when its header is malformed or speaks of 4 GiB or more.
std::optional<uint32_t> LzmaExpandedSize(ByteSpan stream);
// Every failure is EFI_INVALID_PARAMETER, a destination that is too small among them.
EFI_STATUS LzmaSectionDecompress(ByteSpan stream, MutableByteSpan destination);
