#include "post/text_view/boot_popup.h"

#include <algorithm>

#include "engine/interfaces/hooks.h"
#include "platform/firmware.h"
#include "platform/uefi/simple_text_input.h"
#include "post/boot/boot_devices.h"
#include "post/boot/boot_manager.h"
#include "post/logo/post_graphics.h"
#include "post/text/text_drawing.h"
#include "post/text/text_metrics.h"
#include "post/text/text_screen.h"

namespace {

constexpr size_t LEFT = 17;
constexpr size_t WIDTH = 35;
constexpr size_t TOP = 7;
constexpr size_t TITLE_COLUMN = 30;
constexpr size_t LIST_TOP = TOP + 2;
constexpr size_t NAME_COLUMN = 20;
constexpr size_t NAME_WIDTH = 28;
constexpr size_t MARK_COLUMN = 50;
constexpr size_t MAX_SHOWN = 8;

void DrawMenu(size_t first, size_t current) {
  const size_t shown = std::min(CurrentBootManager().devices.size(), MAX_SHOWN);
  ResetDrawBuffer();
  DrawStringAt(TITLE_COLUMN, TOP + 1, u"BBS MENU", HIGHLIGHT_ATTRIBUTE);
  DrawBoxFrame(LEFT, TOP, WIDTH, LIST_TOP - TOP + shown + 2);
  DrawBoxSeparator(LEFT, LIST_TOP, WIDTH);
  for (size_t i = 0; i < shown; ++i) {
    DrawStringAt(NAME_COLUMN, LIST_TOP + 1 + i, CurrentBootManager().devices[first + i].name,
                 first + i == current ? HIGHLIGHT_ATTRIBUTE : PLAIN_ATTRIBUTE);
  }
  if (first > 0) DrawRepeated(MARK_COLUMN, LIST_TOP + 1, 1, TRIANGLE_UP, PLAIN_ATTRIBUTE);
  if (first + shown < CurrentBootManager().devices.size()) {
    // Under the list, on the frame's bottom line.
    DrawRepeated(MARK_COLUMN, LIST_TOP + 1 + shown, 1, TRIANGLE_DOWN, PLAIN_ATTRIBUTE);
  }
  MarkAllRowsDirty();
  FlushTextScreen();
}

// Nothing after Escape, or without a keyboard.
std::optional<size_t> ChooseEntry() {
  auto* input = SystemTable()->ConIn;
  for (size_t first = 0, current = 0; input;) {
    DrawMenu(first, current);
    UINTN signalled = 0;
    EFI_INPUT_KEY key = {};
    if (IsError(BootServices()->WaitForEvent(1, &input->WaitForKey, &signalled))) break;
    if (IsError(input->ReadKeyStroke(input, &key))) continue;
    if (key.ScanCode == SCAN_ESC) break;
    if (key.UnicodeChar == u'\r' && current < CurrentBootManager().devices.size()) return current;
    if (key.ScanCode == SCAN_UP && current > 0) --current;
    if (key.ScanCode == SCAN_DOWN && current + 1 < CurrentBootManager().devices.size()) ++current;
    first = std::clamp(first, current - std::min(current, MAX_SHOWN - 1), current);
  }
  return std::nullopt;
}

}  // namespace

EFI_STATUS ShowBbsPopupMenu() {
  if (!SystemTable()->ConOut) return EFI_UNSUPPORTED;
  ClearGraphicsScreen();
  ClearTextScreen();
  for (BootDeviceEntry& entry : CurrentBootManager().devices) entry.name = EllipsizeToColumns(entry.name, NAME_WIDTH);

  const auto chosen = ChooseEntry();
  CurrentBootManager().selectedDevice = chosen ? CurrentBootManager().devices[*chosen].index : TakeDefaultBootDevice();
  if (!chosen) ContinueBootHook();
  return EFI_SUCCESS;
}
