// Measures, cuts and wraps text in console columns. Colour escapes take no room.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

bool IsWideGlyph(char16_t character);
// 0 for the console's narrow and wide mode switches, else 1 or 2.
size_t GetGlyphColumns(char16_t character);

size_t GetStringDisplayWidth(std::u16string_view text);
size_t GetWidestLineWidth(std::u16string_view text);
// The number of leading characters that fit. Never ends inside a colour escape.
size_t CharsFittingColumns(std::u16string_view text, size_t columns);
std::u16string_view CutToColumns(std::u16string_view text, size_t columns);
// The text itself when it fits, else as much of it as leaves room for "...".
std::u16string EllipsizeToColumns(std::u16string_view text, size_t columns);

// CR LF, LF and CR each end a line. An empty text has no lines.
std::vector<std::u16string_view> SplitTextLines(std::u16string_view text);
// Breaks at spaces where it can. A line starts with the colour escape in force, so that it can be drawn alone.
std::vector<std::u16string> WrapTextLines(std::u16string_view text, size_t width);
