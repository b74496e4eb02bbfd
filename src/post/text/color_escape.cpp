#include "post/text/color_escape.h"

#include <algorithm>

#include "engine/support/strings.h"
#include "post/text/text_values.h"

namespace {

constexpr std::u16string_view ESCAPE_START = u"\x1b[";
constexpr std::u16string_view SPELLED_ESCAPE_START = u"\\x1b[";
constexpr size_t MAX_ESCAPE_LENGTH = 10;

constexpr uint8_t BRIGHT_BIT = 0x08;
constexpr uint8_t FOREGROUND_BITS = 0x07;
constexpr uint8_t BACKGROUND_BITS = 0xF0;

// The ANSI code of each console colour, as a foreground; a background's is 10 more.
constexpr uint8_t ANSI_FOREGROUNDS[] = {30, 34, 32, 36, 31, 35, 33, 37};
constexpr uint8_t ANSI_BACKGROUND_OFFSET = 10;

uint8_t ConsoleColor(int ansiForeground) {
  const uint8_t* found = std::ranges::find(ANSI_FOREGROUNDS, ansiForeground);
  return found == std::end(ANSI_FOREGROUNDS) ? 0 : found - ANSI_FOREGROUNDS;
}

std::optional<uint8_t> ParseCode(std::u16string_view digits) {
  if (digits.empty() || !IsDigit(digits.front())) return std::nullopt;
  return static_cast<uint8_t>(StringToNumber(digits, NumberBase::Decimal));
}

}  // namespace

uint8_t ColorEscape::ApplyTo(uint8_t attribute) const {
  if (background) attribute = (attribute & ~BACKGROUND_BITS) | ConsoleColor(*background - ANSI_BACKGROUND_OFFSET) << 4;
  if (foreground) attribute = (attribute & ~FOREGROUND_BITS) | ConsoleColor(*foreground);
  if (bright) attribute = (attribute & ~BRIGHT_BIT) | *bright * BRIGHT_BIT;
  return attribute;
}

std::optional<ColorEscape> ParseColorEscape(std::u16string_view text) {
  if (!text.starts_with(ESCAPE_START)) return std::nullopt;
  const size_t end = text.substr(0, MAX_ESCAPE_LENGTH).find(u'm');
  if (end == text.npos) return std::nullopt;

  ColorEscape escape;
  escape.length = end + 1;
  std::u16string_view codes = text.substr(ESCAPE_START.size(), end - ESCAPE_START.size());
  // The last number is the background however few come before it.
  for (std::optional<uint8_t>* code : {&escape.bright, &escape.foreground}) {
    const size_t separator = codes.find(u';');
    if (separator == codes.npos) break;
    *code = ParseCode(codes.substr(0, separator));
    codes.remove_prefix(separator + 1);
  }
  escape.background = ParseCode(codes.substr(codes.rfind(u';') + 1));
  return escape;
}

std::u16string StripColorEscapes(std::u16string_view text) {
  std::u16string plain;
  while (!text.empty()) {
    const bool startsEscape = text.starts_with(ESCAPE_START) || text.starts_with(SPELLED_ESCAPE_START);
    const size_t end = startsEscape ? text.find(u'm') : text.npos;
    if (end == text.npos) plain += text.front();
    text.remove_prefix(end == text.npos ? 1 : end + 1);
  }
  return plain;
}
