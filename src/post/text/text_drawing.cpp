#include "post/text/text_drawing.h"

#include <algorithm>
#include <string>

#include "post/post_session.h"
#include "post/text/color_escape.h"
#include "post/text/text_metrics.h"
#include "post/text/text_screen.h"

namespace {

// The text screen of the power-on session.
TextScreenState& Screen() { return CurrentPost().text; }

constexpr size_t SHADOW_COLUMNS = 2;
constexpr size_t SHADOW_ROWS = 1;
constexpr uint8_t SHADOW_ATTRIBUTE = 0x00;

bool IsOnScreen(size_t column, size_t row) { return Screen().draw && column < Screen().columns && row < Screen().rows; }

size_t CellAt(size_t column, size_t row) { return row * Screen().columns + column; }

void StoreCell(size_t cell, char16_t character, uint8_t attribute) {
  if (!Screen().draw || cell >= Screen().columns * Screen().rows) return;
  Screen().draw->characters[cell] = character;
  if (attribute != KEEP_ATTRIBUTE) Screen().draw->attributes[cell] = attribute;
}

void DrawFrameLine(size_t column, size_t row, size_t width, char16_t left, char16_t right) {
  DrawRepeated(column, row, width, BOX_HORIZONTAL, KEEP_ATTRIBUTE);
  DrawRepeated(column, row, 1, left, KEEP_ATTRIBUTE);
  DrawRepeated(column + width - 1, row, 1, right, KEEP_ATTRIBUTE);
}

}  // namespace

void DrawStringAt(size_t column, size_t row, std::u16string_view text, uint8_t attribute) {
  if (!IsOnScreen(column, row)) return;
  size_t cell = CellAt(column, row);
  uint8_t current = attribute;
  while (!text.empty()) {
    if (const auto escape = ParseColorEscape(text)) {
      current = escape->ApplyTo(attribute);
      text.remove_prefix(escape->length);
      continue;
    }
    const size_t columns = GetGlyphColumns(text.front());
    for (size_t i = 0; i < columns; ++i) {
      StoreCell(cell++, i == 0 ? text.front() : u' ', current != KEEP_ATTRIBUTE ? current : attribute);
    }
    text.remove_prefix(1);
  }
}

void DrawStringAligned(size_t left, size_t right, size_t row, TextAlignment alignment, std::u16string_view text,
                       uint8_t attribute) {
  const size_t room = right - std::min(left, right);
  const size_t spare = room - std::min(room, GetStringDisplayWidth(text));
  switch (alignment) {
    case TextAlignment::Centre: return DrawStringAt(left + spare / 2, row, CutToColumns(text, room), attribute);
    case TextAlignment::Right: return DrawStringAt(left + spare, row, text, attribute);
    default: return DrawStringAt(left, row, text, attribute);
  }
}

void DrawWrappedText(size_t column, size_t row, size_t width, size_t maxLines, std::u16string_view text,
                     uint8_t attribute) {
  const auto lines = WrapTextLines(text, width);
  for (size_t i = 0; i < std::min(lines.size(), maxLines); ++i) DrawStringAt(column, row + i, lines[i], attribute);
}

void DrawRepeated(size_t column, size_t row, size_t count, char16_t character, uint8_t attribute) {
  if (!IsOnScreen(column, row)) return;
  count = std::min(count, Screen().columns - column);
  for (size_t i = 0; i < count; ++i) StoreCell(CellAt(column + i, row), character, attribute);
}

void PutScreenCell(char16_t character, size_t cell) { StoreCell(cell, character, HIGHLIGHT_ATTRIBUTE); }

void FillBoxLine(size_t column, size_t row, size_t width, size_t height, uint8_t attribute) {
  if (!IsOnScreen(column, row)) return;
  width = std::min(width, Screen().columns - 1 - column);
  height = std::min(height, Screen().rows - 1 - row);
  for (size_t y = row; y < row + height; ++y) {
    const size_t cell = CellAt(column, y);
    // A wide glyph whose right half the box covers would push the box's first cell out of the row.
    if (column != 0 && IsWideGlyph(Screen().draw->characters[cell - 1])) Screen().draw->characters[cell - 1] = u' ';
    std::fill_n(&Screen().draw->characters[cell], width, u' ');
    std::fill_n(&Screen().draw->attributes[cell], width, attribute);
  }
}

void DrawBoxFrame(size_t column, size_t row, size_t width, size_t height) {
  if (width == 0 || height == 0) return;
  DrawFrameLine(column, row, width, u'┌', u'┐');
  for (size_t y = row + 1; y < std::min(row + height - 1, Screen().rows); ++y) {
    DrawRepeated(column, y, 1, BOX_VERTICAL, KEEP_ATTRIBUTE);
    DrawRepeated(column + width - 1, y, 1, BOX_VERTICAL, KEEP_ATTRIBUTE);
  }
  DrawFrameLine(column, row + height - 1, width, u'└', u'┘');
}

void DrawBoxSeparator(size_t column, size_t row, size_t width) {
  if (width != 0) DrawFrameLine(column, row, width, BOX_TEE_RIGHT, BOX_TEE_LEFT);
}

void DrawPopupBox(size_t column, size_t row, size_t width, size_t height, uint8_t attribute, BoxFrame frame,
                  BoxShadow shadow) {
  if (shadow == BoxShadow::Drop) {
    FillBoxLine(column + SHADOW_COLUMNS, row + SHADOW_ROWS, width, height, SHADOW_ATTRIBUTE);
  }
  FillBoxLine(column, row, width, height, attribute);
  if (frame == BoxFrame::Lines) DrawBoxFrame(column, row, width, height);
}
