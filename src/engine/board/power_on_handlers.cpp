#include "engine/board/power_on_handlers.h"

#include "engine/interfaces/links.h"
#include "engine/interfaces/post_layer.h"
#include "engine/support/events.h"
#include "engine/support/system_tables.h"
#include "platform/byte_reader.h"
#include "platform/firmware.h"
#include "platform/uefi/board_hooks.h"
#include "platform/uefi/simple_text_input.h"

namespace {

EFI_EVENT conInArrival;

void EFIAPI OnConInArrival(EFI_EVENT, void*) {
  if (!SystemTable()->ConIn) return;
  CloseTimerEvent(&conInArrival);
  SignalEventGroup(ConsoleInReadyGroupGuid);
}

}  // namespace

EFI_STATUS BoardPostKeyCall() {
  auto* hook = LocateProtocol<PostKeyHookProtocol>();
  return hook ? hook->Poll(hook, 0) : EFI_NOT_FOUND;
}

void EnterSetupFromHobFlag() {
  const EFI_HOB_GENERIC_HEADER* hob = GetHobList();
  while (hob && !IsError(FindNextHobByType(EFI_HOB_TYPE_GUID_EXTENSION, &hob))) {
    ByteReader block({reinterpret_cast<const uint8_t*>(hob), hob->HobLength});
    if (block.Read<EFI_HOB_GUID_TYPE>().Name != EnterSetupHobGuid) continue;
    if (block.Read<uint8_t>() != 0) Links.post->SetSetupRequested(true);
    return;
  }
}

void ResetIfPending() {
  auto* reset = LocateProtocol<PendingResetProtocol>();
  if (!reset || !std::exchange(reset->pending, 0)) return;
  RuntimeServices()->ResetSystem(static_cast<EFI_RESET_TYPE>(reset->resetType), EFI_SUCCESS, 0, nullptr);
}

void SignalConInReadyGroup() {
  if (SystemTable()->ConIn) {
    SignalEventGroup(ConsoleInReadyGroupGuid);
  } else if (!conInArrival) {
    WatchForProtocol(&conInArrival, EFI_SIMPLE_TEXT_INPUT_PROTOCOL::GUID, OnConInArrival);
  }
}
