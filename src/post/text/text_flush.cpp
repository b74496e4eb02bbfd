// The path from the draw buffer to the console, which may be a slow serial line: calls and characters are both saved.
#include <algorithm>
#include <optional>

#include "platform/firmware.h"
#include "platform/pool.h"
#include "post/post_session.h"
#include "post/text/text_metrics.h"
#include "post/text/text_screen.h"

namespace {

// The text screen of the power-on session.
TextScreenState& Screen() { return CurrentPost().text; }

// Rewriting fewer unchanged cells than this costs less than moving the cursor past them.
constexpr size_t MIN_SKIPPED_CELLS = 11;

// Half-open; of rows or of cells.
struct Range {
  size_t begin = 0;
  size_t end = 0;

  size_t Size() const { return end - begin; }
};

Range DirtyRows;

// Writing the screen's last cell would scroll the console.
Range WritableCells(size_t row) {
  return {row * Screen().columns, (row + 1) * Screen().columns - (row + 1 == Screen().rows ? 1 : 0)};
}

template <typename Cells>
bool SameCells(const Cells& drawn, const Cells& shown, Range cells) {
  return std::equal(drawn.begin() + cells.begin, drawn.begin() + cells.end, shown.begin() + cells.begin);
}

bool SameAttributes(Range cells) { return SameCells(Screen().draw->attributes, Screen().shown->attributes, cells); }
bool SameCharacters(Range cells) { return SameCells(Screen().draw->characters, Screen().shown->characters, cells); }

size_t NextGlyph(size_t cell, size_t end) {
  return std::min(cell + (IsWideGlyph(Screen().draw->characters[cell]) ? 2 : 1), end);
}

// A control character, or a wide glyph with room for only half of it, would take the cursor off its cell.
char16_t PrintableAt(size_t cell, size_t end) {
  const char16_t character = Screen().draw->characters[cell];
  return character < u' ' || (cell + 1 == end && IsWideGlyph(character)) ? u' ' : character;
}

Range RunOfOneAttribute(size_t begin, size_t rowEnd) {
  size_t end = begin;
  while (end < rowEnd && Screen().draw->attributes[end] == Screen().draw->attributes[begin]) {
    end = NextGlyph(end, rowEnd);
  }
  return {begin, end};
}

// The part of a run that is worth writing; empty, at the run's end, when there is none.
Range PartToWrite(Range run) {
  if (run.Size() < MIN_SKIPPED_CELLS || !SameAttributes(run)) return run;

  Range changed{run.end, run.end};
  for (size_t cell = run.begin, next; cell < run.end; cell = next) {
    next = NextGlyph(cell, run.end);
    if (SameCharacters({cell, next})) continue;
    changed.begin = std::min(changed.begin, cell);
    // What replaces a wide glyph has to cover both of its halves.
    const bool leavesHalf = next == cell + 1 && next < run.end && IsWideGlyph(Screen().shown->characters[cell]);
    changed.end = leavesHalf ? NextGlyph(next, run.end) : next;
  }
  if (changed.begin - run.begin < MIN_SKIPPED_CELLS) changed.begin = run.begin;
  if (run.end - changed.end < MIN_SKIPPED_CELLS) changed.end = run.end;
  return changed;
}

// Keeps track of the console's attribute and cursor, and sets them only when they are not right already.
class ConsoleWriter {
 public:
  // `line` has room for the cells of one Write and a terminator.
  explicit ConsoleWriter(char16_t* line) : console_(SystemTable()->ConOut), line_(line) {}

  void StartRow() {
    console_->EnableCursor(console_, false);
    // The console may be wider than the layout, so the end of a row does not lead to the next one.
    cursor_.reset();
  }

  void Write(Range cells) {
    while (cells.Size() != 0 && MoveTo(cells.begin)) cells.begin = WriteThroughWideGlyph(cells);
  }

 private:
  // Consoles disagree on how far a wide glyph moves their cursor, so a string ends with the first one and the cursor
  // is placed anew. Returns the first cell that is left to write.
  size_t WriteThroughWideGlyph(Range cells) {
    if (attribute_ != Screen().draw->attributes[cells.begin]) {
      attribute_ = Screen().draw->attributes[cells.begin];
      console_->SetAttribute(console_, *attribute_);
    }
    char16_t* out = line_;
    size_t cell = cells.begin;
    bool wide = false;
    while (cell < cells.end && !wide) {
      *out = PrintableAt(cell, cells.end);
      wide = IsWideGlyph(*out++);
      cell += wide ? 2 : 1;
    }
    *out = 0;
    console_->OutputString(console_, line_);
    cursor_ = wide ? std::nullopt : std::optional(cell);
    return cell;
  }

  // Fails for a cell that a console smaller than the layout does not have.
  bool MoveTo(size_t cell) {
    return cursor_ == cell ||
           !IsError(console_->SetCursorPosition(console_, cell % Screen().columns, cell / Screen().columns));
  }

  EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* console_;
  char16_t* line_;
  std::optional<uint8_t> attribute_;
  std::optional<size_t> cursor_;
};

void FlushRow(ConsoleWriter& writer, size_t row) {
  const Range cells = WritableCells(row);
  if (SameAttributes(cells) && SameCharacters(cells)) return;
  writer.StartRow();
  for (size_t cell = cells.begin; cell < cells.end;) {
    const Range run = RunOfOneAttribute(cell, cells.end);
    writer.Write(PartToWrite(run));
    cell = run.end;
  }
  std::copy_n(&Screen().draw->attributes[cells.begin], Screen().columns, &Screen().shown->attributes[cells.begin]);
  std::copy_n(&Screen().draw->characters[cells.begin], Screen().columns, &Screen().shown->characters[cells.begin]);
}

bool CanFlush() { return Screen().draw && SystemTable()->ConOut; }

}  // namespace

void MarkRowsDirty(size_t firstRow, size_t lastRow) {
  const Range rows{std::min(firstRow, lastRow), std::min(std::max(firstRow, lastRow), MAX_TEXT_ROWS - 1) + 1};
  if (rows.begin >= rows.end) return;
  DirtyRows =
      DirtyRows.Size() == 0 ? rows : Range{std::min(DirtyRows.begin, rows.begin), std::max(DirtyRows.end, rows.end)};
}

void MarkAllRowsDirty() { MarkRowsDirty(0, MAX_TEXT_ROWS - 1); }

void FlushTextScreen() {
  const Range rows{DirtyRows.begin, std::min(DirtyRows.end, Screen().rows)};
  if (rows.begin >= rows.end || !CanFlush()) return;

  PoolBuffer line = PoolBuffer::Zeroed((Screen().columns + 1) * sizeof(char16_t));
  if (!line) return FlushTextRowsByCell(rows.begin, rows.end - 1);

  DirtyRows = {};
  ConsoleWriter writer(reinterpret_cast<char16_t*>(line.data()));
  for (size_t row = rows.begin; row < rows.end; ++row) FlushRow(writer, row);
}

void FlushTextRowsByCell(size_t firstRow, size_t lastRow) {
  if (!CanFlush()) return;
  char16_t glyph[2];
  ConsoleWriter writer(glyph);
  for (size_t row = firstRow; row <= std::min(lastRow, Screen().rows - 1); ++row) {
    const Range cells = WritableCells(row);
    writer.StartRow();
    for (size_t cell = cells.begin; cell < cells.end; cell = NextGlyph(cell, cells.end)) {
      writer.Write({cell, NextGlyph(cell, cells.end)});
    }
    // The rows stay dirty, and no later flush may take the copy's word for them.
    std::fill_n(&Screen().shown->characters[cells.begin], Screen().columns, 0);
  }
}
