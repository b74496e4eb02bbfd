// Colour escapes inside strings: ESC '[' bright ';' foreground ';' background 'm', with ANSI colour codes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct ColorEscape {
  size_t length = 0;  // In characters, from ESC to 'm'.
  std::optional<uint8_t> bright;
  std::optional<uint8_t> foreground;
  std::optional<uint8_t> background;

  // The console attribute with the parts that the escape gives replaced.
  uint8_t ApplyTo(uint8_t attribute) const;
};

// The escape that the text starts with, if any.
std::optional<ColorEscape> ParseColorEscape(std::u16string_view text);

// Also removes escapes whose ESC is spelled out as backslash, "x1b".
std::u16string StripColorEscapes(std::u16string_view text);
