#include "post/keys/key_reader.h"

#include <iterator>

#include "engine/support/events.h"
#include "platform/firmware.h"

KeyCodeInputProtocol* ConsoleKeyInput() { return HandleProtocol<KeyCodeInputProtocol>(SystemTable()->ConsoleInHandle); }

EFI_STATUS ReadKeyCode(KeyCodeInputProtocol& input, KeyCodeData& key) {
  const EFI_STATUS status = input.ReadKey(&input, &key);
  return !IsError(status) && key.IsModifierOnly() ? EFI_NOT_READY : status;
}

EFI_STATUS ReadFirstKeyOfBurst(KeyCodeInputProtocol& input, KeyCodeData& key) {
  const EFI_STATUS status = ReadKeyCode(input, key);
  for (KeyCodeData dropped; !IsError(status) && !IsError(ReadKeyCode(input, dropped));) {
  }
  return status;
}

EFI_STATUS ReadKeyWithTimeout(KeyCodeData& key, uint64_t timeout) {
  KeyCodeInputProtocol* input = ConsoleKeyInput();
  if (!input) return EFI_UNSUPPORTED;

  EFI_EVENT timer = nullptr;
  if (!IsError(CreateTimerEvent(&timer, nullptr, nullptr, TimerRelative, timeout))) {
    EFI_EVENT events[] = {input->WaitForKey, timer};
    UINTN signalled = 0;
    // A dialog shown from a notification may not wait; its loop then polls.
    const EFI_STATUS status = BootServices()->WaitForEvent(std::size(events), events, &signalled);
    const bool timedOut = !IsError(status) && events[signalled] == timer;
    CloseTimerEvent(&timer);
    if (timedOut) return EFI_NOT_READY;
  }
  return ReadFirstKeyOfBurst(*input, key);
}

void ResetConsoleInput() {
  if (auto* console = SystemTable()->ConIn) console->Reset(console, false);
}
