#include "gui/text/escape_colors.h"

#include <optional>

namespace {

constexpr uint8_t FIRST_COLOR_CODE = 30;
// The first also serves every code that is not in the table.
constexpr kit::Color TEXT_ESCAPE_COLORS[] = {
    0xFF000000, 0xFFFF0037, 0xFF178918, 0xFFFFF100, 0xFF5BEBE5, 0xFFF421CC, 0xFF08E0E0, 0xFF9E9E9E,  // 30 to 37
    0xFF101010, 0xFF1010FF, 0xFF10FF10, 0xFF10FFFF, 0xFFFF1010, 0xFFFF10F0, 0xFFFFFF10, 0xFFFFFFFF,  // 38 to 45
};

// Setup texts spell the escape character out.
constexpr std::u16string_view ESCAPE_STARTS[] = {u"\x1B[", u"\\x1b["};
constexpr size_t MAX_PARAMETER_LENGTH = 8;

size_t EscapeStartLength(std::u16string_view text) {
  for (const std::u16string_view start : ESCAPE_STARTS) {
    if (text.starts_with(start)) return start.size();
  }
  return 0;
}

// The colour code stands between the first two semicolons.
std::optional<kit::Color> ColorOf(std::u16string_view parameters) {
  uint8_t code = 0;
  int semicolons = 0;
  for (const char16_t unit : parameters.substr(0, MAX_PARAMETER_LENGTH)) {
    if (unit == u';') ++semicolons;
    if (semicolons == 1 && unit >= u'0' && unit <= u'9') code = static_cast<uint8_t>(code * 10 + (unit - u'0'));
  }
  if (semicolons < 2) return std::nullopt;
  const size_t row = static_cast<uint8_t>(code - FIRST_COLOR_CODE);
  return TEXT_ESCAPE_COLORS[row < std::size(TEXT_ESCAPE_COLORS) ? row : 0];
}

}  // namespace

std::vector<TextColorChange> FindColorChanges(std::u16string_view text) {
  std::vector<TextColorChange> changes;
  size_t shown = 0;
  while (!text.empty()) {
    const size_t start = EscapeStartLength(text);
    if (start == 0) {
      ++shown;
      text.remove_prefix(1);
      continue;
    }
    const size_t end = text.find(u'm', start);
    if (end == std::u16string_view::npos) break;
    if (const auto color = ColorOf(text.substr(start, end - start))) changes.push_back({shown, *color});
    text.remove_prefix(end + 1);
  }
  return changes;
}
