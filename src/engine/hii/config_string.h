// The text in which varstores travel between the browser and their drivers:
// "GUID=…&NAME=…&PATH=…", followed by "&OFFSET=…&WIDTH=…&VALUE=…" blocks or by "&name=value" pairs.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/bytes.h"
#include "platform/uefi/base.h"

std::u16string BuildConfigHeader(const EFI_GUID& guid, std::u16string_view name, ByteSpan devicePath);
// "&OFFSET=…&WIDTH=…"
std::u16string BuildOffsetWidth(size_t offset, size_t width);

enum class VarstoreKind { Buffer, NameValue };
// What follows the header; nothing unless the response has the keys of its kind, in their order.
std::optional<std::u16string_view> ParseConfigResponse(std::u16string_view response, VarstoreKind kind);

// The value of the first "&key=" element.
std::optional<std::u16string_view> FindConfigValue(std::u16string_view config, std::u16string_view key);

// Decodes every block into `window`, which stands for the varstore's bytes from `windowOffset` on; what lies outside
// it is dropped. Returns how many bytes were set, or nothing, with `window` half written, when a block is malformed.
std::optional<size_t> DecodeConfigBlocks(std::u16string_view config, size_t windowOffset, MutableByteSpan window);

// The value of a name/value pair: a number up to 8 bytes, UCS-2 text beyond.
std::u16string BufferToConfigHex(ByteSpan value);
void ConfigHexToBuffer(std::u16string_view digits, MutableByteSpan value);

// The leading digits as bytes in memory order. Returns how many bytes they filled.
size_t ConfigHexToBytes(std::u16string_view digits, MutableByteSpan bytes);
