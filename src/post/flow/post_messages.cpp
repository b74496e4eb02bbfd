#include "post/flow/post_messages.h"

#include <algorithm>

#include "platform/firmware.h"
#include "post/flow/boot_flow.h"
#include "post/flow/post_state.h"
#include "post/post_session.h"
#include "post/text/text_drawing.h"
#include "post/text/text_metrics.h"
#include "post/text/text_screen.h"

namespace {

struct PostMessageArea {
  size_t top = 0;
  size_t bottom = 24;
  size_t left = 0;
  size_t right = 80;  // the first column past the area
  size_t column = 0;
  size_t row = 0;
  uint8_t attribute = KEEP_ATTRIBUTE;
  bool moved = false;  // the text screen is up, with the area below its logo

  // The layout can shrink under the area.
  size_t Bottom() const { return std::min(bottom, CurrentPost().text.rows - 1); }
  size_t Right() const { return std::min(right, CurrentPost().text.columns); }
  // The first row past those written.
  size_t EndRow() const { return std::min(row + (column > left ? 1 : 0), CurrentPost().text.rows); }
};

PostMessageArea area;

void CopyCells(size_t to, size_t from, size_t count) {
  std::copy_n(&CurrentPost().text.draw->characters[from], count, &CurrentPost().text.draw->characters[to]);
  std::copy_n(&CurrentPost().text.draw->attributes[from], count, &CurrentPost().text.draw->attributes[to]);
}

void CopyAreaRow(size_t to, size_t from) {
  CopyCells(to * CurrentPost().text.columns + area.left, from * CurrentPost().text.columns + area.left,
            area.Right() - area.left);
}

void BlankCells(size_t first, size_t end) {
  std::fill(CurrentPost().text.draw->characters.begin() + first, CurrentPost().text.draw->characters.begin() + end,
            u' ');
  std::fill(CurrentPost().text.draw->attributes.begin() + first, CurrentPost().text.draw->attributes.begin() + end,
            PLAIN_ATTRIBUTE);
}

void BlankAreaRow(size_t row) {
  BlankCells(row * CurrentPost().text.columns + area.left, row * CurrentPost().text.columns + area.Right());
}

void ScrollCursorIntoArea() {
  if (area.row <= area.Bottom()) return;
  ScrollPostMessages();
  area.row = area.Bottom();
}

// A cursor that a driver has placed below the area does not scroll it.
void StartNextLine() {
  area.column = area.left;
  if (area.row++ == area.Bottom()) ScrollCursorIntoArea();
}

// `line` holds no line end; `right` is the first column past those to use.
void WriteWrapped(std::u16string_view line, size_t right) {
  while (!line.empty()) {
    size_t count = CharsFittingColumns(line, right - std::min(area.column, right));
    if (count == 0 && area.column == area.left) count = 1;
    DrawStringAt(area.column, area.row, line.substr(0, count), area.attribute);
    area.column += GetStringDisplayWidth(line.substr(0, count));
    line.remove_prefix(count);
    if (!line.empty()) StartNextLine();
  }
}

void WriteMessage(std::u16string_view text, size_t right) {
  for (;;) {
    const size_t end = text.find_first_of(u"\r\n");
    WriteWrapped(text.substr(0, end), right);
    if (end == text.npos) break;
    area.column = area.left;
    if (text[end] == u'\n') StartNextLine();
    text.remove_prefix(end + 1);
  }
}

void ShowArea() {
  if (!area.moved) return;
  MarkRowsDirty(std::min(area.top, area.row), std::max(area.Bottom(), std::min(area.row, CurrentPost().text.rows - 1)));
  FlushTextScreen();
}

EFI_STATUS CheckCanPrint(const char16_t* text) {
  if (!CurrentPost().screenActive) return EFI_UNSUPPORTED;
  if (!SystemTable()->ConOut || !CurrentPost().text.draw) return EFI_NOT_READY;
  return text ? EFI_SUCCESS : EFI_INVALID_PARAMETER;
}

void MoveAreaDown(size_t newTop) {
  const size_t end = std::max(area.EndRow(), area.top + 1);
  const size_t distance = std::min(newTop - area.top, CurrentPost().text.rows - std::min(end, CurrentPost().text.rows));
  if (distance == 0) return;
  for (size_t row = end; row-- > area.top;) {
    CopyAreaRow(row + distance, row);
    BlankAreaRow(row);
  }
  area.top += distance;
  area.bottom += distance;
  area.row += distance;
}

}  // namespace

EFI_STATUS InitPostMessageArea() {
  area = {};
  return ApplyOsIndications();
}

EFI_STATUS EFIAPI ShowPostMessage(const char16_t* text) {
  if (const EFI_STATUS status = CheckCanPrint(text); IsError(status)) return status;
  if (area.row > area.Bottom()) area.column = area.left;
  ScrollCursorIntoArea();
  WriteMessage(text, area.Right());
  ShowArea();
  area.column = area.left;
  ++area.row;
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI ShowPostMessageWithAttribute(const char16_t* text, uint32_t mode) {
  if (const EFI_STATUS status = CheckCanPrint(text); IsError(status)) return status;
  if (mode != POST_MESSAGE_AT_CURSOR) return EFI_UNSUPPORTED;
  if (area.row == area.Bottom() + 1) ScrollCursorIntoArea();
  WriteMessage(text, CurrentPost().text.columns);
  ShowArea();
  ScrollCursorIntoArea();
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI SetPostCursor(uint64_t column, uint64_t row) {
  if (column >= CurrentPost().text.columns || row >= CurrentPost().text.rows) return EFI_UNSUPPORTED;
  area.column = column;
  area.row = row;
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI GetPostCursor(uint64_t* column, uint64_t* row) {
  if (!column || !row) return EFI_INVALID_PARAMETER;
  *column = std::min(area.column, CurrentPost().text.columns - 1);
  *row = std::min(area.row, CurrentPost().text.rows - 1);
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI SetPostMessageAttribute(uint8_t attribute) {
  area.attribute = attribute;
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI GetPostMessageAttribute(uint8_t* attribute) {
  if (!attribute) return EFI_INVALID_PARAMETER;
  *attribute = area.attribute;
  return EFI_SUCCESS;
}

void ScrollPostArea(size_t newTop) {
  if (!CurrentPost().text.draw) return;
  if (!area.moved && newTop > area.top) MoveAreaDown(newTop);
  area.moved = true;
  ShowArea();
}

void ScrollPostMessages() {
  if (!CurrentPost().text.draw) return;
  for (size_t row = area.top; row < area.Bottom(); ++row) CopyAreaRow(row, row + 1);
  BlankAreaRow(area.Bottom());
}

void RepackPostRows(size_t newColumns) {
  if (!CurrentPost().text.draw || newColumns >= CurrentPost().text.columns) return;
  const size_t rows = area.EndRow();
  for (size_t row = 1; row < rows; ++row) CopyCells(row * newColumns, row * CurrentPost().text.columns, newColumns);
  BlankCells(rows * newColumns, MAX_TEXT_CELLS);
}
