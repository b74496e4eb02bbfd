#include <algorithm>
#include <vector>

#include "sandbox/devices/devices.h"
#include "sandbox/firmware/protocols.h"
#include "sandbox/host/fail.h"
#include "sandbox/host/service.h"
#include "sandbox/host/text.h"

namespace sandbox {
namespace {

// The standard reserves mode 1 for 80x50, which does not fit an 800x600 screen.
constexpr Resolution MODES[] = {{80, 25}, {0, 0}, {100, 31}};
constexpr uint8_t DEFAULT_ATTRIBUTE = TextAttribute(EFI_LIGHTGRAY, EFI_BLACK);
constexpr size_t LAST_ATTRIBUTE = 0x7F;
constexpr char16_t NARROW_MARK = 0xFFF0, WIDE_MARK = 0xFFF1;
constexpr uint32_t BACKGROUNDS[] = {0x000000, 0x000098, 0x009800, 0x009898, 0x980000, 0x980098, 0x989800, 0x989898};

EFI_SIMPLE_TEXT_OUTPUT_MODE mode;
EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL protocol;
std::vector<TextCell> cells;
std::string transcript;

Resolution Size() { return MODES[mode.Mode]; }

TextCell Blank() { return {u' ', static_cast<uint8_t>(mode.Attribute)}; }

TextCell& CellAt(int column, int row) { return cells.at(static_cast<size_t>(row * Size().width + column)); }

void LineFeed() {
  if (mode.CursorRow + 1 < Size().height) {
    ++mode.CursorRow;
    return;
  }
  cells.erase(cells.begin(), cells.begin() + Size().width);
  cells.insert(cells.end(), static_cast<size_t>(Size().width), Blank());
}

void Put(char16_t character) {
  switch (character) {
    case NARROW_MARK:
    case WIDE_MARK: return;
    case CHAR_CARRIAGE_RETURN: mode.CursorColumn = 0; return;
    case CHAR_LINEFEED: return LineFeed();
    case CHAR_BACKSPACE:
      if (mode.CursorColumn > 0) CellAt(--mode.CursorColumn, mode.CursorRow) = Blank();
      return;
    default: break;
  }
  CellAt(mode.CursorColumn, mode.CursorRow) = {character, static_cast<uint8_t>(mode.Attribute)};
  if (++mode.CursorColumn == Size().width) {
    mode.CursorColumn = 0;
    LineFeed();
  }
}

EFI_STATUS OutputString(std::u16string_view text) {
  std::ranges::for_each(text, Put);
  transcript += ToUtf8(text);
  return EFI_SUCCESS;
}

EFI_STATUS QueryMode(size_t number, size_t* columns, size_t* rows) {
  if (number >= std::size(MODES) || MODES[number].width == 0) return EFI_UNSUPPORTED;
  *columns = static_cast<size_t>(MODES[number].width);
  *rows = static_cast<size_t>(MODES[number].height);
  return EFI_SUCCESS;
}

// The console is drawn on the frame buffer, so this wipes any picture too.
EFI_STATUS ClearScreen() {
  cells.assign(static_cast<size_t>(Size().width * Size().height), Blank());
  mode.CursorColumn = mode.CursorRow = 0;
  FillDisplay(BACKGROUNDS[mode.Attribute >> 4]);
  return EFI_SUCCESS;
}

EFI_STATUS SetMode(size_t number) {
  if (size_t columns, rows; IsError(QueryMode(number, &columns, &rows))) return EFI_UNSUPPORTED;
  mode.Mode = static_cast<int32_t>(number);
  return ClearScreen();
}

EFI_STATUS Reset(BOOLEAN) {
  mode.Attribute = DEFAULT_ATTRIBUTE;
  return SetMode(0);
}

EFI_STATUS SetAttribute(size_t attribute) {
  if (attribute > LAST_ATTRIBUTE) return EFI_UNSUPPORTED;
  mode.Attribute = static_cast<int32_t>(attribute);
  return EFI_SUCCESS;
}

EFI_STATUS SetCursorPosition(size_t column, size_t row) {
  if (column >= static_cast<size_t>(Size().width) || row >= static_cast<size_t>(Size().height)) return EFI_UNSUPPORTED;
  mode.CursorColumn = static_cast<int32_t>(column);
  mode.CursorRow = static_cast<int32_t>(row);
  return EFI_SUCCESS;
}

EFI_STATUS EnableCursor(BOOLEAN visible) {
  mode.CursorVisible = visible;
  return EFI_SUCCESS;
}

}  // namespace

void InitTextConsole() {
  mode = {.MaxMode = std::size(MODES)};
  transcript.clear();
  Reset(false);
}

void ConnectTextConsole(EFI_SYSTEM_TABLE& table) {
  protocol = {.Mode = &mode};
  BindWithoutSelf<Reset>(protocol.Reset);
  BindWithoutSelf<OutputString>(protocol.OutputString);
  BindStatus<EFI_SUCCESS>(protocol.TestString);
  BindWithoutSelf<QueryMode>(protocol.QueryMode);
  BindWithoutSelf<SetMode>(protocol.SetMode);
  BindWithoutSelf<SetAttribute>(protocol.SetAttribute);
  BindWithoutSelf<ClearScreen>(protocol.ClearScreen);
  BindWithoutSelf<SetCursorPosition>(protocol.SetCursorPosition);
  BindWithoutSelf<EnableCursor>(protocol.EnableCursor);
  table.ConOut = table.StdErr = &protocol;
  table.ConsoleOutHandle = table.StandardErrorHandle = Install(nullptr, protocol.GUID, &protocol);
}

int TextScreen::Columns() const { return Size().width; }

int TextScreen::Rows() const { return Size().height; }

TextCell TextScreen::Cell(int column, int row) const {
  if (column < 0 || column >= Columns() || row < 0 || row >= Rows()) Fail("there is no cell (%d, %d)", column, row);
  return CellAt(column, row);
}

std::string TextScreen::Row(int row) const {
  const HostMemory host;
  std::u16string text;
  for (int column = 0; column < Columns(); ++column) text += Cell(column, row).character;
  return ToUtf8(text.substr(0, text.find_last_not_of(u' ') + 1));
}

std::string TextScreen::Contents() const {
  const HostMemory host;
  std::string contents;
  for (int row = 0; row < Rows(); ++row) contents += Row(row) + '\n';
  return contents;
}

bool TextScreen::Contains(std::string_view text) const { return Contents().find(text) != std::string::npos; }

const std::string& TextScreen::Transcript() const { return transcript; }

void TextScreen::ForgetTranscript() {
  const HostMemory host;
  transcript = {};
}

}  // namespace sandbox
