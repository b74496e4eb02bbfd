#include "post/password/password_screen.h"

#include <algorithm>

#include "engine/hii/hii_strings.h"
#include "engine/interfaces/hooks.h"
#include "platform/firmware.h"
#include "platform/uefi/external_post_ui.h"
#include "post/keys/key_actions.h"
#include "post/keys/key_reader.h"
#include "post/logo/post_graphics.h"
#include "post/post_session.h"
#include "post/text/text_drawing.h"
#include "post/text/text_metrics.h"
#include "post/text/text_screen.h"
#include "strings/post_dialogs.h"

namespace {

constexpr uint8_t BOX_ATTRIBUTE = 0x1F;
constexpr uint8_t FIELD_ATTRIBUTE = 0x71;
// The frame and a space.
constexpr size_t INDENT = 2;
constexpr size_t TITLE_MARGINS = 6;
// Below the title: the field between two empty rows, and the frame.
constexpr size_t BODY_ROWS = 4;
constexpr size_t SCREEN_MARGINS = 2;

// The prompt can run inside a notification, where waiting for an event is not allowed.
void PauseBetweenPolls() {
  constexpr UINTN POLL_MICROSECONDS = 2000;
  BootServices()->Stall(POLL_MICROSECONDS);
}

void StartTextScreen() {
  SwitchConsoleToText();
  TextModeSize mode;
  if (!QueryTextModeSize(mode)) {
    SetTextLayout(FALLBACK_TEXT_COLUMNS, FALLBACK_TEXT_ROWS);
  } else if (mode.columns != CurrentPost().text.columns || mode.rows != CurrentPost().text.rows) {
    SetTextMode();
  }
  ClearGraphicsScreen();
  ForgetConsoleContents();
  FlushTextScreen();
}

void ShowInField(const PasswordField& field, std::u16string_view text, uint8_t attribute) {
  DrawRepeated(field.column, field.row, field.width, u' ', BOX_ATTRIBUTE);
  DrawRepeated(field.column, field.row, PASSWORD_LENGTH, u' ', attribute);
  DrawStringAt(field.column, field.row, text, attribute);
  MarkRowsDirty(field.row, field.row);
  FlushTextScreen();
}

void Echo(const PasswordField& field, size_t length) {
  ShowInField(field, std::u16string(length, u'*'), FIELD_ATTRIBUTE);
  SetConsoleAttribute(FIELD_ATTRIBUTE);
  PlaceConsoleCursor(field.column + std::min(length, PASSWORD_LENGTH - 1), field.row);
  ShowConsoleCursor(true);
}

void WaitForEnter() {
  auto* console = SystemTable()->ConIn;
  EFI_INPUT_KEY key = {};
  while (console && (IsError(console->ReadKeyStroke(console, &key)) || key.UnicodeChar != u'\r')) PauseBetweenPolls();
}

}  // namespace

PasswordField DrawPasswordPrompt(uint16_t titleId, size_t fieldWidth) {
  PasswordField field{.width = fieldWidth};
  if (auto* ui = LocateProtocol<ExternalPostUiProtocol>()) {
    ui->DrawPasswordPrompt(titleId, fieldWidth, &field.column, &field.row);
    return field;
  }

  StartTextScreen();
  const std::u16string title = GetHiiString(titleId);
  const size_t width = std::min(std::max(fieldWidth + 2 * INDENT, GetStringDisplayWidth(title) + TITLE_MARGINS),
                                CurrentPost().text.columns - SCREEN_MARGINS);
  const auto titleLines = WrapTextLines(title, width - 2 * INDENT);
  const size_t titleRows = std::max<size_t>(titleLines.size(), 1);
  const size_t column = (CurrentPost().text.columns - width - SCREEN_MARGINS) / 2;
  const size_t row = (CurrentPost().text.rows - BODY_ROWS - 1) / 2;

  DrawPopupBox(column, row, width, titleRows + BODY_ROWS, BOX_ATTRIBUTE, BoxFrame::Lines, BoxShadow::None);
  for (size_t i = 0; i < titleLines.size(); ++i) {
    DrawStringAt(column + INDENT - 1, row + i, u" " + titleLines[i] + u" ", BOX_ATTRIBUTE);
  }
  MarkRowsDirty(row, row + titleRows + BODY_ROWS - 1);
  FlushTextScreen();
  return {column + INDENT, row + titleRows + 1, std::min(fieldWidth, width - 2 * INDENT)};
}

EFI_STATUS ReadPasswordKeys(TypedPassword& typed, const PasswordField& field) {
  typed.fill(0);
  if (auto* ui = LocateProtocol<ExternalPostUiProtocol>()) {
    return ui->ReadPasswordKeys(typed.data(), PASSWORD_LENGTH, field.column, field.row);
  }
  KeyCodeInputProtocol* input = ConsoleKeyInput();
  if (!input) return EFI_UNSUPPORTED;

  for (size_t length = 0;;) {
    Echo(field, length);
    KeyCodeData key;
    while (IsError(ReadKeyCode(*input, key))) PauseBetweenPolls();

    const bool escape = key.scanCode == SCAN_ESC && key.character == 0;
    if (escape || key.character == u'\r') {
      ResetConsoleInput();
      if (escape) typed.fill(0);
      return escape ? EFI_ABORTED : EFI_SUCCESS;
    }
    if (key.character == u'\b' && length != 0) typed[--length] = 0;
    if (IsPrintableAscii(key.character) && length < PASSWORD_LENGTH) typed[length++] = key.character;
    if (key.scanCode == SCAN_NULL && key.character == 0) EditKeyRejectedHook();
  }
}

void ShowInvalidPassword(const PasswordField& field, AfterNotice after) {
  if (auto* ui = LocateProtocol<ExternalPostUiProtocol>()) {
    return ui->ShowInvalidPassword(field.width, field.width, field.column, field.row,
                                   after == AfterNotice::WaitForEnter);
  }
  ShowInField(field, CutToColumns(GetHiiString(STR_INVALID_PASSWORD), field.width), BOX_ATTRIBUTE);
  if (after == AfterNotice::GoOn) return;
  WaitForEnter();
  ShowInField(field, u"", BOX_ATTRIBUTE);
}
