// Numbers in the 8-bit text that servers send.
#pragma once

#include <algorithm>
#include <optional>
#include <string_view>

#include "engine/support/strings.h"

inline void SkipAny(std::string_view& text, std::string_view characters) {
  text.remove_prefix(std::min(text.find_first_not_of(characters), text.size()));
}

// Takes the digits off the front of the text; nothing when there are none. The value saturates.
inline std::optional<uint64_t> TakeDecimal(std::string_view& text) {
  std::optional<uint64_t> value;
  for (; !text.empty() && IsDigit(text.front()); text.remove_prefix(1)) {
    const uint64_t before = value.value_or(0);
    value = before >= UINT64_MAX / 10 ? UINT64_MAX : before * 10 + (text.front() - '0');
  }
  return value;
}

// Takes `character` off the front of the text if it is there.
inline bool TakeCharacter(std::string_view& text, char character) {
  if (!text.starts_with(character)) return false;
  text.remove_prefix(1);
  return true;
}
