// Drawing primitives of the text screen. They write the draw buffer, clipped to the screen, and mark no row dirty.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

inline constexpr char16_t BOX_HORIZONTAL = u'─';
inline constexpr char16_t BOX_VERTICAL = u'│';
inline constexpr char16_t BOX_TEE_RIGHT = u'├';
inline constexpr char16_t BOX_TEE_LEFT = u'┤';
inline constexpr char16_t FULL_BLOCK = u'█';
inline constexpr char16_t LIGHT_SHADE = u'░';
inline constexpr char16_t TRIANGLE_UP = u'▲';
inline constexpr char16_t TRIANGLE_DOWN = u'▼';

enum class TextAlignment : uint8_t { Centre = 0, Left = 1, Right = 2 };
enum class BoxFrame : bool { None, Lines };
enum class BoxShadow : bool { None, Drop };

// The text may hold colour escapes and wide glyphs. What passes the end of the row goes on in the next one.
void DrawStringAt(size_t column, size_t row, std::u16string_view text, uint8_t attribute);
// `right` is the first column past the range.
void DrawStringAligned(size_t left, size_t right, size_t row, TextAlignment alignment, std::u16string_view text,
                       uint8_t attribute);
void DrawWrappedText(size_t column, size_t row, size_t width, size_t maxLines, std::u16string_view text,
                     uint8_t attribute);
void DrawRepeated(size_t column, size_t row, size_t count, char16_t character, uint8_t attribute);
// Stores one character in the highlight colour.
void PutScreenCell(char16_t character, size_t cell);

// Fills with spaces. The screen's last column and last row are left alone.
void FillBoxLine(size_t column, size_t row, size_t width, size_t height, uint8_t attribute);
void DrawBoxFrame(size_t column, size_t row, size_t width, size_t height);
// A line across a frame, joined to both sides.
void DrawBoxSeparator(size_t column, size_t row, size_t width);
void DrawPopupBox(size_t column, size_t row, size_t width, size_t height, uint8_t attribute, BoxFrame frame,
                  BoxShadow shadow);
