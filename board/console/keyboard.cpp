// Key-code input over the console's extended text input.
#include "board/console/console.h"
#include "board/console/input_lock.h"
#include "board/screen_keyboard/screen_keyboard.h"
#include "platform/firmware.h"
#include "platform/uefi/key_code_input.h"

namespace board {
namespace {

EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL* textInput;

EFI_STATUS EFIAPI Reset(KeyCodeInputProtocol*, bool extendedVerification) {
  return textInput->Reset(textInput, extendedVerification);
}

EFI_STATUS EFIAPI ReadKey(KeyCodeInputProtocol*, KeyCodeData* key) {
  if (!key) return EFI_INVALID_PARAMETER;
  if (const auto character = TakeScreenKey()) {
    *key = {SCAN_NULL, *character};
    return EFI_SUCCESS;
  }
  EFI_KEY_DATA data;
  do {
    if (const EFI_STATUS status = textInput->ReadKeyStrokeEx(textInput, &data); IsError(status)) return status;
  } while (!KeyboardLock().Admits(data.Key));
  *key = {data.Key.ScanCode, data.Key.UnicodeChar, data.KeyState.KeyShiftState, data.KeyState.KeyToggleState};
  DismissScreenKeyboard();
  return EFI_SUCCESS;
}

KeyCodeInputProtocol keyCodeInput = {Reset, ReadKey};

}  // namespace

void InstallKeyboard() {
  EFI_SYSTEM_TABLE& system = *SystemTable();
  textInput = HandleProtocol<EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL>(system.ConsoleInHandle);
  if (!textInput) return;
  keyCodeInput.WaitForKey = textInput->WaitForKeyEx;
  InstallProtocol(system.ConsoleInHandle, &keyCodeInput);

  // The driver makes the console-out handle the console-in handle, as on boards where one handle carries both.
  if (!system.ConsoleOutHandle || system.ConsoleOutHandle == system.ConsoleInHandle) return;
  InstallProtocol(system.ConsoleOutHandle, system.ConIn);
  InstallProtocol(system.ConsoleOutHandle, textInput);
  InstallProtocol(system.ConsoleOutHandle, &keyCodeInput);
}

}  // namespace board
