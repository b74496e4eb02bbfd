#include "board/emulator/input_trace.h"

#include <utility>

#include "platform/firmware.h"
#include "platform/runtime/ports.h"
#include "platform/uefi/key_code_input.h"
#include "platform/uefi/pointer_cursor.h"

namespace board {
namespace {

// tools/emulator/console.py is at the other end.
constexpr uint16_t TRACE_PORT = 0xEA;
constexpr uint8_t KEY_READ = 'k', KEYS_DRAINED = '.', BUTTONS_CHANGED = 'b', TICK = 't';
// A tick comes only while the processor runs, so that the host can tell a still screen from a guest that it starves.
constexpr uint64_t TICK_PERIOD = 50 * 10'000;  // 50 ms in 100 ns units

decltype(KeyCodeInputProtocol::ReadKey) readKey;
decltype(EFI_SIMPLE_TEXT_INPUT_PROTOCOL::ReadKeyStroke) readKeyStroke;
decltype(PointerCursorProtocol::GetButtonState) getButtonState;

EFI_STATUS TraceKey(EFI_STATUS status) {
  static bool draining;
  const bool wasDraining = std::exchange(draining, !IsError(status));
  if (draining || wasDraining) WritePort(TRACE_PORT, draining ? KEY_READ : KEYS_DRAINED);
  return status;
}

EFI_STATUS EFIAPI ReadKey(KeyCodeInputProtocol* self, KeyCodeData* key) { return TraceKey(readKey(self, key)); }

EFI_STATUS EFIAPI ReadKeyStroke(EFI_SIMPLE_TEXT_INPUT_PROTOCOL* self, EFI_INPUT_KEY* key) {
  return TraceKey(readKeyStroke(self, key));
}

EFI_STATUS EFIAPI GetButtonState(PointerCursorProtocol* self, PointerButtonState* state) {
  static PointerButtonState previous;
  const EFI_STATUS status = getButtonState(self, state);
  if (!IsError(status) && std::exchange(previous, *state) != *state) WritePort(TRACE_PORT, BUTTONS_CHANGED);
  return status;
}

void EFIAPI Tick(EFI_EVENT /*event*/, void* /*context*/) { WritePort(TRACE_PORT, TICK); }

void StartTicks() {
  EFI_EVENT ticks = nullptr;
  if (IsError(BootServices()->CreateEvent(EVT_TIMER | EVT_NOTIFY_SIGNAL, TPL_NOTIFY, Tick, nullptr, &ticks))) return;
  BootServices()->SetTimer(ticks, TimerPeriodic, TICK_PERIOD);
}

}  // namespace

void TraceInput() {
  readKey = std::exchange(LocateProtocol<KeyCodeInputProtocol>()->ReadKey, ReadKey);
  readKeyStroke = std::exchange(SystemTable()->ConIn->ReadKeyStroke, ReadKeyStroke);
  getButtonState = std::exchange(LocateProtocol<PointerCursorProtocol>()->GetButtonState, GetButtonState);
  StartTicks();
}

}  // namespace board
