#include "post/text/text_screen.h"

#include <algorithm>

#include "platform/firmware.h"
#include "platform/pool.h"
#include "post/post_session.h"

namespace {

// The text screen of the power-on session.
TextScreenState& Screen() { return CurrentPost().text; }

void Blank(TextScreenBuffer* buffer) {
  if (!buffer) return;
  buffer->attributes.fill(PLAIN_ATTRIBUTE);
  buffer->characters.fill(u' ');
}

TextScreenBuffer* AllocateScreenBuffer() {
  return static_cast<TextScreenBuffer*>(AllocateZeroedBootPool(sizeof(TextScreenBuffer)));
}

bool QueryMode(EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* console, UINTN mode, TextModeSize& size) {
  return !IsError(console->QueryMode(console, mode, &size.columns, &size.rows));
}

bool SelectModeOfLayout(EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* console) {
  for (int32_t mode = 0; mode < console->Mode->MaxMode; ++mode) {
    TextModeSize size;
    if (QueryMode(console, mode, size) && size.columns == Screen().columns && size.rows == Screen().rows) {
      return !IsError(console->SetMode(console, mode));
    }
  }
  return false;
}

}  // namespace

void SetTextLayout(size_t columns, size_t rows) {
  // Every console has at least the fallback's size; the dialogs rely on that much room.
  Screen().columns = std::clamp(columns, FALLBACK_TEXT_COLUMNS, MAX_TEXT_COLUMNS);
  Screen().rows = std::clamp(rows, FALLBACK_TEXT_ROWS, MAX_TEXT_ROWS);
}

EFI_STATUS AllocTextScreenBuffers() {
  FreeTextScreenBuffers();
  Screen().draw = AllocateScreenBuffer();
  Screen().shown = AllocateScreenBuffer();
  if (!Screen().draw || !Screen().shown) {
    FreeTextScreenBuffers();
    return EFI_OUT_OF_RESOURCES;
  }
  ResetDrawBuffer();
  return EFI_SUCCESS;
}

void FreeTextScreenBuffers() {
  FreeAndClearPointer(&Screen().draw);
  FreeAndClearPointer(&Screen().shown);
}

void ResetDrawBuffer() { Blank(Screen().draw); }

void ClearConsole() {
  auto* console = SystemTable()->ConOut;
  if (!console) return;
  console->EnableCursor(console, false);
  console->SetAttribute(console, PLAIN_ATTRIBUTE);
  console->ClearScreen(console);
  // Left as it was, the copy would make a flush skip text that is drawn again in the same place.
  Blank(Screen().shown);
}

void ClearTextScreen() {
  ResetDrawBuffer();
  ClearConsole();
  MarkAllRowsDirty();
}

void ForgetConsoleContents() {
  if (!Screen().shown) return;
  Screen().shown->attributes.fill(0);
  Screen().shown->characters.fill(0);
}

SavedTextScreen SaveTextScreen() {
  if (!Screen().draw) return nullptr;
  SavedTextScreen saved(AllocateScreenBuffer());
  if (saved) *saved = *Screen().draw;
  return saved;
}

void RestoreDrawBuffer(const SavedTextScreen& saved) {
  if (saved && Screen().draw) *Screen().draw = *saved;
}

void RestoreTextScreen(SavedTextScreen saved) {
  if (!saved) return;
  RestoreDrawBuffer(saved);
  ForgetConsoleContents();
  MarkAllRowsDirty();
  FlushTextScreen();
}

bool QueryTextModeSize(TextModeSize& size) {
  auto* console = SystemTable()->ConOut;
  return console && QueryMode(console, console->Mode->Mode, size);
}

void SetTextMode() {
  auto* console = SystemTable()->ConOut;
  if (!console) return;
  console->Reset(console, false);
  if (!SelectModeOfLayout(console)) {
    SetTextLayout(FALLBACK_TEXT_COLUMNS, FALLBACK_TEXT_ROWS);
    console->SetMode(console, 0);
  }
  ForgetConsoleContents();
}

void SwitchConsoleToText() {
  if (ConsoleControlProtocol* control = CurrentPost().consoleControl) control->SetMode(control, ScreenMode::TEXT);
}

void SetConsoleAttribute(uint8_t attribute) {
  if (auto* console = SystemTable()->ConOut) console->SetAttribute(console, attribute);
}

void PlaceConsoleCursor(size_t column, size_t row) {
  if (auto* console = SystemTable()->ConOut) console->SetCursorPosition(console, column, row);
}

void ShowConsoleCursor(bool visible) {
  if (auto* console = SystemTable()->ConOut) console->EnableCursor(console, visible);
}
