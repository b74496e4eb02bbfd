/*
 * Converts text between UTF-16 and bytes, and changes case within Latin-1 by flipping one bit.
 */
#include "sandbox/host/text.h"

namespace sandbox {
namespace {

constexpr char16_t CASE_BIT = 0x20;

bool IsUpper(char16_t c) { return (c >= u'A' && c <= u'Z') || (c >= u'À' && c <= u'Þ' && c != u'×'); }

}  // namespace

std::string ToUtf8(std::u16string_view text) {
  std::string result;
  for (const char16_t c : text) {
    if (c < 0x80) {
      result += static_cast<char>(c);
      continue;
    }
    // U+20AC becomes E2 82 AC: the top four bits go here, the middle six and the low six follow.
    if (c >= 0x800) result += static_cast<char>(0xE0 | c >> 12);
    result += static_cast<char>(c >= 0x800 ? 0x80 | (c >> 6 & 0x3F) : 0xC0 | c >> 6);
    result += static_cast<char>(0x80 | (c & 0x3F));
  }
  return result;
}

std::u16string Widen(std::string_view ascii) { return {ascii.begin(), ascii.end()}; }

// Flipping ÷ gives × and flipping ÿ gives ß, neither of which IsUpper accepts, so both stay as
// they are.
char16_t ToUpper(char16_t character) { return IsUpper(character ^ CASE_BIT) ? character ^ CASE_BIT : character; }

char16_t ToLower(char16_t character) { return IsUpper(character) ? character ^ CASE_BIT : character; }

std::u16string ToUpper(std::u16string_view text) {
  std::u16string result(text);
  for (char16_t& character : result) character = ToUpper(character);
  return result;
}

}  // namespace sandbox
