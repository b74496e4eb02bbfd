#include "engine/support/hex.h"

#include <algorithm>
#include <array>

#include "engine/support/strings.h"

namespace {

constexpr size_t DIGITS_PER_CHARACTER = 4;

void AppendByte(std::u16string& text, uint8_t byte) {
  constexpr char16_t DIGITS[] = u"0123456789abcdef";
  text += DIGITS[byte >> 4];
  text += DIGITS[byte & 0xF];
}

}  // namespace

// Configuration strings carry settings as long runs of digits, read one by one.
constexpr uint8_t NOT_A_DIGIT = 0xFF;
constexpr size_t ASCII_CHARACTERS = 128;  // no digit lies beyond them
constexpr auto DIGIT_VALUES = [] {
  std::array<uint8_t, ASCII_CHARACTERS> values{};
  values.fill(NOT_A_DIGIT);
  for (uint8_t value = 0; value < 10; ++value) values[u'0' + value] = value;
  for (uint8_t value = 10; value < 16; ++value) values[u'A' + value - 10] = values[u'a' + value - 10] = value;
  return values;
}();

std::optional<uint8_t> HexDigitValue(char16_t character) {
  if (character >= DIGIT_VALUES.size() || DIGIT_VALUES[character] == NOT_A_DIGIT) return std::nullopt;
  return DIGIT_VALUES[character];
}

std::u16string_view LeadingHexDigits(std::u16string_view text) {
  return {text.begin(), std::ranges::find_if(text, [](char16_t character) { return !HexDigitValue(character); })};
}

EFI_STATUS HexStringToBuffer(MutableByteSpan buffer, size_t& size, std::u16string_view text, size_t* digitCount) {
  const std::u16string_view digits = LeadingHexDigits(text);
  size = (digits.size() + 1) / 2;
  if (size > buffer.size()) return EFI_BUFFER_TOO_SMALL;
  std::ranges::fill(buffer.first(size), 0);
  for (size_t i = 0; i < digits.size(); ++i)
    buffer[i / 2] |= *HexDigitValue(digits[digits.size() - 1 - i]) << i % 2 * 4;
  if (digitCount) *digitCount = digits.size();
  return EFI_SUCCESS;
}

std::u16string BufferToHexString(ByteSpan bytes) {
  std::u16string text;
  for (size_t i = bytes.size(); i-- > 0;) AppendByte(text, bytes[i]);
  return ToUpperAscii(std::move(text));
}

std::u16string HexToUnicodeBuffer(std::u16string_view text) {
  std::u16string result;
  for (text = LeadingHexDigits(text); text.size() >= DIGITS_PER_CHARACTER; text.remove_prefix(DIGITS_PER_CHARACTER)) {
    char16_t character = 0;
    for (const char16_t digit : text.substr(0, DIGITS_PER_CHARACTER))
      character = character << 4 | *HexDigitValue(digit);
    result += character;
  }
  return result;
}

std::u16string NameToConfigHex(std::u16string_view name) {
  std::u16string text;
  for (const char16_t character : name) {
    AppendByte(text, character >> 8);
    AppendByte(text, character & 0xFF);
  }
  return text;
}

std::u16string BytesToConfigHex(ByteSpan bytes) {
  std::u16string text;
  for (const uint8_t byte : bytes) AppendByte(text, byte);
  return text;
}
