// Small conversions between the firmware's text and the host's.
#pragma once

#include <string>
#include <string_view>

namespace sandbox {

std::string ToUtf8(std::u16string_view text);
std::u16string Widen(std::string_view ascii);

// For Latin-1, which is all that the stock firmware's collation knows.
char16_t ToUpper(char16_t character);
char16_t ToLower(char16_t character);
std::u16string ToUpper(std::u16string_view text);

}  // namespace sandbox
