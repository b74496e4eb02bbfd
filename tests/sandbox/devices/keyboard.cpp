#include <algorithm>
#include <deque>

#include "sandbox/clock.h"
#include "sandbox/devices/devices.h"
#include "sandbox/firmware/events.h"
#include "sandbox/firmware/protocols.h"
#include "sandbox/host/scheduler.h"
#include "sandbox/host/service.h"

namespace sandbox {
namespace {

struct Keystroke {
  Key key;
  uint64_t readyAt;
};

std::deque<Keystroke> queue;
EFI_SIMPLE_TEXT_INPUT_PROTOCOL input;
EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL inputEx;

bool HasKey() { return !queue.empty() && queue.front().readyAt <= TheClock().Nanoseconds(); }

EFI_STATUS Reset(BOOLEAN) {
  while (HasKey()) queue.pop_front();
  return EFI_SUCCESS;
}

EFI_STATUS ReadKeyStrokeEx(EFI_KEY_DATA* data) {
  if (!data) return EFI_INVALID_PARAMETER;
  if (!HasKey()) {
    *data = {};
    NoteFruitlessPoll();
    IdleAfterPoll(TheClock().PollTime());
    return EFI_NOT_READY;
  }
  const Key key = queue.front().key;
  queue.pop_front();
  *data = {{key.scanCode, key.character},
           {EFI_SHIFT_STATE_VALID | key.shiftState, static_cast<uint8_t>(EFI_TOGGLE_STATE_VALID | key.toggleState)}};
  return EFI_SUCCESS;
}

EFI_STATUS ReadKeyStroke(EFI_INPUT_KEY* key) {
  EFI_KEY_DATA data;
  const EFI_STATUS status = ReadKeyStrokeEx(&data);
  if (status == EFI_SUCCESS) *key = data.Key;
  return status;
}

}  // namespace

void InitKeyboard() { queue.clear(); }

void ConnectKeyboard(EFI_SYSTEM_TABLE& table) {
  BindWithoutSelf<Reset>(input.Reset);
  BindWithoutSelf<ReadKeyStroke>(input.ReadKeyStroke);
  input.WaitForKey = CreateInputEvent(HasKey);
  BindWithoutSelf<Reset>(inputEx.Reset);
  BindWithoutSelf<ReadKeyStrokeEx>(inputEx.ReadKeyStrokeEx);
  inputEx.WaitForKeyEx = CreateInputEvent(HasKey);
  BindStatus<EFI_SUCCESS>(inputEx.SetState);
  BindStatus<EFI_UNSUPPORTED>(inputEx.RegisterKeyNotify);
  BindStatus<EFI_UNSUPPORTED>(inputEx.UnregisterKeyNotify);

  table.ConIn = &input;
  table.ConsoleInHandle = Install(nullptr, inputEx.GUID, &inputEx);
  Install(table.ConsoleInHandle, input.GUID, &input);
}

void QueueKeystroke(Key key, uint64_t afterMs) {
  const HostMemory host;
  const uint64_t readyAt = TheClock().Nanoseconds() + afterMs * MILLISECOND;
  queue.push_back({key, queue.empty() ? readyAt : std::max(readyAt, queue.back().readyAt)});
}

size_t QueuedKeystrokes() { return queue.size(); }

}  // namespace sandbox
