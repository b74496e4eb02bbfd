// Text and graphics share one frame buffer here, so the screen mode only decides whether a text cursor may show.
#include "platform/uefi/console_control.h"

#include "board/console/console.h"
#include "board/console/input_lock.h"
#include "platform/firmware.h"
#include "platform/uefi/graphics_output.h"

namespace board {
namespace {

ScreenMode screenMode = ScreenMode::TEXT;

EFI_STATUS EFIAPI GetMode(ConsoleControlProtocol*, ScreenMode* mode, bool* hasGraphics, bool* inputLocked) {
  if (!mode) return EFI_INVALID_PARAMETER;
  *mode = screenMode;
  // The two flags are optional outputs; only the mode pointer is required. Graphics output is
  // looked up on each call, so a protocol installed later is noticed.
  if (hasGraphics) *hasGraphics = LocateProtocol<EFI_GRAPHICS_OUTPUT_PROTOCOL>() != nullptr;
  if (inputLocked) *inputLocked = KeyboardLock().IsLocked();
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI SetMode(ConsoleControlProtocol*, ScreenMode mode) {
  // An enumeration argument can carry any number, so other values are refused before they are
  // stored.
  if (mode != ScreenMode::TEXT && mode != ScreenMode::GRAPHICS) return EFI_INVALID_PARAMETER;
  screenMode = mode;
  auto* console = SystemTable()->ConOut;
  // Only the switch to graphics touches the cursor. Going back to text does not show it again,
  // which is left to whoever writes the text.
  if (console && mode == ScreenMode::GRAPHICS) console->EnableCursor(console, false);
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI LockStdIn(ConsoleControlProtocol*, const char16_t* password) {
  if (!password) return EFI_INVALID_PARAMETER;
  // This is the same lock that GetMode reports on, so the two agree at once.
  KeyboardLock().Lock(password);
  return EFI_SUCCESS;
}

ConsoleControlProtocol consoleControl = {GetMode, SetMode, LockStdIn};

}  // namespace

void InstallConsoleControl() {
  EFI_HANDLE handle = nullptr;
  InstallProtocol(handle, &consoleControl);
}

}  // namespace board
