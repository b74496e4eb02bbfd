// Logs keys and pointer changes as the board reports them. F12 locks the keyboard and Esc ends the program.
#include <utility>

#include "engine/support/print.h"
#include "platform/firmware.h"
#include "platform/module_entry.h"
#include "platform/uefi/console_control.h"
#include "platform/uefi/graphics_output.h"
#include "platform/uefi/key_code_input.h"
#include "platform/uefi/pointer_cursor.h"
#include "platform/uefi/post_flow.h"

namespace {

void EchoPointer(PointerCursorProtocol* pointer) {
  static PointerButtonState previous;
  PointerButtonState state;
  int32_t x, y, buttons;
  pointer->Update(pointer);
  pointer->GetPosition(pointer, &x, &y, &buttons);
  pointer->GetButtonState(pointer, &state);
  if (std::exchange(previous, state) != state) DebugPrint("echo: buttons %d at %d,%d\n", state, x, y);
}

}  // namespace

EFI_STATUS EFIAPI ModuleEntryPoint(EFI_HANDLE, EFI_SYSTEM_TABLE* system) {
  const auto& screen = *LocateProtocol<EFI_GRAPHICS_OUTPUT_PROTOCOL>()->Mode->Info;
  auto* control = LocateProtocol<ConsoleControlProtocol>();
  auto* keys = HandleProtocol<KeyCodeInputProtocol>(system->ConsoleOutHandle);
  auto* pointer = LocateProtocol<PointerCursorProtocol>();
  // Where the driver runs, its power-on screen polls for hot keys and would now and then take a key first.
  if (auto* postKeys = LocateProtocol<PostKeyStatusProtocol>()) postKeys->StopPostKeyTimer();
  pointer->SetBounds(pointer, 0, 0, screen.HorizontalResolution, screen.VerticalResolution);
  DebugPrint("echo: ready\n");

  for (KeyCodeData key{}; key.scanCode != SCAN_ESC; BootServices()->Stall(1000)) {
    EchoPointer(pointer);
    if (IsError(BootServices()->CheckEvent(keys->WaitForKey)) || IsError(keys->ReadKey(keys, &key))) continue;
    DebugPrint("echo: key %x %x %x\n", key.scanCode, key.character, key.shiftState & ~EFI_SHIFT_STATE_VALID);
    if (key.scanCode == SCAN_F12) control->LockStdIn(control, u"pw");
  }
  return EFI_SUCCESS;
}
