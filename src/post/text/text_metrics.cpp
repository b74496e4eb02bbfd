#include "post/text/text_metrics.h"

#include <algorithm>

#include "engine/hii/hii_strings.h"
#include "engine/support/strings.h"
#include "post/text/color_escape.h"

namespace {

constexpr char16_t NARROW_MODE_SWITCH = 0xFFF0;
constexpr char16_t WIDE_MODE_SWITCH = 0xFFF1;
constexpr std::u16string_view ELLIPSIS = u"...";

// A glyph or a whole colour escape: the smallest piece that a text may be cut into.
struct TextUnit {
  size_t length;
  size_t columns;
};

TextUnit FirstUnit(std::u16string_view text) {
  if (const auto escape = ParseColorEscape(text)) return {escape->length, 0};
  return {1, GetGlyphColumns(text.front())};
}

// Takes the next line off `text`. It holds at least one glyph, so that a width too small for any still ends.
std::u16string_view TakeWrappedLine(std::u16string_view& text, size_t width) {
  size_t length = CharsFittingColumns(text, width);
  while (length < text.size() && GetStringDisplayWidth(text.substr(0, length)) == 0) {
    length += FirstUnit(text.substr(length)).length;
  }
  size_t taken = length;
  if (length < text.size()) {
    // A space right after a word that fills the width breaks the line as well as one within it.
    const size_t space = text.substr(0, length + 1).rfind(u' ');
    if (space != text.npos && space != 0) {
      length = space;
      taken = space + 1;
    }
  }
  const std::u16string_view line = text.substr(0, length);
  text.remove_prefix(taken);
  return line;
}

}  // namespace

bool IsWideGlyph(char16_t character) { return GetGlyphColumns(character) == 2; }

size_t GetGlyphColumns(char16_t character) {
  if (character == NARROW_MODE_SWITCH || character == WIDE_MODE_SWITCH) return 0;
  if (character <= u' ') return 1;
  return GetStringGlyphWidth({&character, 1}) / GLYPH_WIDTH_PER_COLUMN >= 2 ? 2 : 1;
}

size_t GetStringDisplayWidth(std::u16string_view text) {
  size_t columns = 0;
  while (!text.empty()) {
    const TextUnit unit = FirstUnit(text);
    columns += unit.columns;
    text.remove_prefix(unit.length);
  }
  return columns;
}

size_t GetWidestLineWidth(std::u16string_view text) {
  size_t widest = 0;
  for (const std::u16string_view line : SplitTextLines(text)) widest = std::max(widest, GetStringDisplayWidth(line));
  return widest;
}

size_t CharsFittingColumns(std::u16string_view text, size_t columns) {
  size_t count = 0;
  while (count < text.size()) {
    const TextUnit unit = FirstUnit(text.substr(count));
    if (unit.columns > columns) break;
    columns -= unit.columns;
    count += unit.length;
  }
  return count;
}

std::u16string_view CutToColumns(std::u16string_view text, size_t columns) {
  return text.substr(0, CharsFittingColumns(text, columns));
}

std::u16string EllipsizeToColumns(std::u16string_view text, size_t columns) {
  if (GetStringDisplayWidth(text) <= columns || columns <= ELLIPSIS.size()) {
    return std::u16string(CutToColumns(text, columns));
  }
  return std::u16string(CutToColumns(text, columns - ELLIPSIS.size())).append(ELLIPSIS);
}

std::vector<std::u16string_view> SplitTextLines(std::u16string_view text) {
  std::vector<std::u16string_view> lines;
  while (!text.empty()) {
    lines.push_back(text.substr(0, text.find_first_of(u"\r\n")));
    text.remove_prefix(lines.back().size());
    if (!text.empty()) text.remove_prefix(text.starts_with(u"\r\n") ? 2 : 1);
  }
  return lines;
}

std::vector<std::u16string> WrapTextLines(std::u16string_view text, size_t width) {
  std::vector<std::u16string> lines;
  std::u16string_view color;
  for (std::u16string_view rest : SplitTextLines(text)) {
    do {
      const std::u16string_view line = TakeWrappedLine(rest, width);
      lines.emplace_back(ParseColorEscape(line) ? std::u16string_view() : color).append(line);
      if (const auto last = GetLastColorCode(line); ParseColorEscape(last)) color = last;
    } while (!rest.empty());
  }
  return lines;
}
