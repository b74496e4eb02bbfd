// Hex text as configuration strings use it. Digits are read in either case.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/bytes.h"
#include "platform/uefi/base.h"

std::optional<uint8_t> HexDigitValue(char16_t character);
// The run of hex digits with which the text begins.
std::u16string_view LeadingHexDigits(std::u16string_view text);

// Reads the leading digits as one number into little-endian bytes: "1A2B" gives 2B 1A. `size` receives the bytes that
// they fill, also when the answer is EFI_BUFFER_TOO_SMALL.
EFI_STATUS HexStringToBuffer(MutableByteSpan buffer, size_t& size, std::u16string_view text,
                             size_t* digitCount = nullptr);
// The reverse, in upper case.
std::u16string BufferToHexString(ByteSpan bytes);

// Four digits a character, high byte first.
std::u16string HexToUnicodeBuffer(std::u16string_view text);
// The reverse, in lower case.
std::u16string NameToConfigHex(std::u16string_view name);

// The bytes in memory order, in lower case.
std::u16string BytesToConfigHex(ByteSpan bytes);
