#include "gui/widgets/option_list/option_markup.h"

#include <algorithm>

namespace {

struct Field {
  size_t start;
  size_t length;
};

constexpr Field VISIBLE_LENGTH = {4, 2};

constexpr Field MARKUP_TEXT_COLOR = {7, 8};
constexpr Field MARKUP_BACKGROUND = {16, 8};
constexpr size_t MARKUP_TEXT = 25;

constexpr size_t OPTIONS_WITH_MARKER = 3;
constexpr size_t MARKER_MODE = 2;
constexpr size_t MARKER_COLOR = 7;
constexpr size_t MARKER_END = 12;
constexpr size_t MAX_STATUS_LENGTH = 128;
constexpr kit::Color STATUS_RED = 0xFFFF0037;

std::u16string_view Slice(std::u16string_view text, Field field) {
  return text.substr(std::min(field.start, text.size()), field.length);
}

// Anything but 0-9 and A-F counts as 0, lower-case digits included: that is how existing forms are read.
uint32_t ReadHex(std::u16string_view text, Field field) {
  constexpr std::u16string_view DIGITS = u"0123456789ABCDEF";
  uint32_t value = 0;
  for (const char16_t character : Slice(text, field)) {
    const size_t digit = DIGITS.find(character);
    value = value << 4 | static_cast<uint32_t>(digit == DIGITS.npos ? 0 : digit);
  }
  return value;
}

}  // namespace

std::optional<ColorMarkup> ParseColorMarkup(std::u16string_view option) {
  if (!option.starts_with(u"[:C")) return std::nullopt;
  return ColorMarkup{Slice(option, {MARKUP_TEXT, ReadHex(option, VISIBLE_LENGTH)}), ReadHex(option, MARKUP_TEXT_COLOR),
                     ReadHex(option, MARKUP_BACKGROUND)};
}

std::optional<StatusMarker> FindStatusMarker(const OptionsData& data) {
  if (data.options.size() != OPTIONS_WITH_MARKER) return std::nullopt;
  const std::u16string_view text = data.options.back();
  if (!text.starts_with(u"[:") || text.size() <= MARKER_END || text[MARKER_END] != u']') return std::nullopt;

  const size_t length = std::min<size_t>(ReadHex(text, VISIBLE_LENGTH), MAX_STATUS_LENGTH);
  return StatusMarker{text[MARKER_MODE] != u'N', Slice(text, {MARKER_END + 1, length}),
                      text[MARKER_COLOR] == u'R' ? STATUS_RED : kit::WHITE};
}
