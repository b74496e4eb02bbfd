// The text screen: everything is drawn into a buffer of cells, and a flush sends the console only what differs from a
// second buffer that holds what the console already shows.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/pool.h"
#include "platform/uefi/base.h"
#include "post/post_session.h"

inline constexpr size_t FALLBACK_TEXT_COLUMNS = 80;
inline constexpr size_t FALLBACK_TEXT_ROWS = 24;

// The size of a narrow glyph in pixels.
inline constexpr size_t TEXT_CELL_WIDTH = 8;
inline constexpr size_t TEXT_CELL_HEIGHT = 19;

// Console attributes: foreground in the low nibble, background in the high one.
inline constexpr uint8_t KEEP_ATTRIBUTE = 0x00;  // For the string primitives: the cells keep the colours they have.
inline constexpr uint8_t PLAIN_ATTRIBUTE = 0x07;
inline constexpr uint8_t HIGHLIGHT_ATTRIBUTE = 0x0F;

// Cell (column, row) is entry row * columns + column. A wide glyph sits in the first of its two cells.
struct TextScreenBuffer {
  std::array<uint8_t, MAX_TEXT_CELLS> attributes;
  std::array<char16_t, MAX_TEXT_CELLS> characters;
};

using SavedTextScreen = PoolPtr<TextScreenBuffer>;

// The layout of CurrentPost().text, kept within the buffers.
void SetTextLayout(size_t columns, size_t rows);

EFI_STATUS AllocTextScreenBuffers();
void FreeTextScreenBuffers();

// Blanks the draw buffer only.
void ResetDrawBuffer();
// Blanks the console only; the next flush of a row draws it again.
void ClearConsole();
// Blanks both.
void ClearTextScreen();

// Drawing marks nothing: whoever draws adds the rows to the range that the next flush looks at.
void MarkRowsDirty(size_t firstRow, size_t lastRow);
void MarkAllRowsDirty();

void FlushTextScreen();
// Writes the rows one cell at a time, whether they changed or not.
void FlushTextRowsByCell(size_t firstRow, size_t lastRow);
// For when someone else wrote to the console: the next flush of a row writes all of it.
void ForgetConsoleContents();

// Null when memory is short.
SavedTextScreen SaveTextScreen();
// Puts a saved screen back into the draw buffer only.
void RestoreDrawBuffer(const SavedTextScreen& saved);
// Puts a saved screen back and writes all of it to the console. Does nothing for a null copy.
void RestoreTextScreen(SavedTextScreen saved);

struct TextModeSize {
  size_t columns;
  size_t rows;
};
// The size of the console's current mode; false without a console or an answer.
bool QueryTextModeSize(TextModeSize& size);
// Selects the console mode that has the layout's size; when that fails, mode 0 and the fallback layout.
void SetTextMode();
// Tells the platform's console control, when there is one, to show text.
void SwitchConsoleToText();

// These three do nothing without a console.
void SetConsoleAttribute(uint8_t attribute);
void PlaceConsoleCursor(size_t column, size_t row);
void ShowConsoleCursor(bool visible);
