#include "post/flow/consoles.h"

#include <algorithm>

#include "engine/support/events.h"
#include "engine/support/post_status.h"
#include "platform/firmware.h"
#include "platform/uefi/device_path.h"
#include "platform/uefi/pointer_cursor.h"
#include "post/boot/boot_hot_keys.h"
#include "post/flow/post_screen.h"
#include "post/logo/post_graphics.h"
#include "post/post_session.h"

namespace {

constexpr uint32_t GRAPHICS_OUTPUT = 0x01, CONSOLE_CONTROL = 0x02, TEXT_INPUT = 0x04, TEXT_OUTPUT = 0x08,
                   POINTER = 0x10;
constexpr uint32_t NEEDED_CONSOLES = GRAPHICS_OUTPUT | CONSOLE_CONTROL | TEXT_INPUT | TEXT_OUTPUT;

struct ConsoleNotifyRecord {
  uint32_t bit;
  EFI_GUID protocol;
  EFI_EVENT_NOTIFY notify;
  EFI_EVENT event = nullptr;
  void* registration = nullptr;
};

uint32_t ConsoleArrivalBits = 0;
ConsoleControlProtocol* consoleControl = nullptr;

EFI_HANDLE NextArrival(const ConsoleNotifyRecord& record) {
  for (;;) {
    EFI_HANDLE handle = nullptr;
    UINTN size = sizeof(handle);
    if (IsError(BootServices()->LocateHandle(ByRegisterNotify, nullptr, record.registration, &size, &handle)))
      return nullptr;
    if (record.bit != GRAPHICS_OUTPUT || HasDevicePath(handle)) return handle;
  }
}

// A platform that serves both directions from one handle may not have published it for input yet. Where input has a
// handle of its own it stays: boot loaders look for their keyboard there.
void ShareConsoleHandle() {
  EFI_SYSTEM_TABLE& table = *SystemTable();
  if (table.ConsoleInHandle && !HandleProtocol<EFI_SIMPLE_TEXT_INPUT_PROTOCOL>(table.ConsoleOutHandle)) return;
  table.ConsoleInHandle = table.ConsoleOutHandle;
  table.Hdr.CRC32 = 0;
  uint32_t crc = 0;
  BootServices()->CalculateCrc32(&table, table.Hdr.HeaderSize, &crc);
  table.Hdr.CRC32 = crc;
}

void CompletePostScreenStart() {
  LoadBootOptionHotKeys();
  if (HasGraphicsOutputArrived()) RelocateGraphicsOutput();
}

void EFIAPI OnConsoleProtocolArrival(EFI_EVENT, void* context) {
  const auto& record = *static_cast<const ConsoleNotifyRecord*>(context);
  EFI_HANDLE handle = Post.status < POST_STATUS_SETUP ? NextArrival(record) : nullptr;
  if (!handle) return;
  if (record.bit == GRAPHICS_OUTPUT)
    CurrentPost().graphicsOutput = HandleProtocol<EFI_GRAPHICS_OUTPUT_PROTOCOL>(handle);
  if (record.bit == CONSOLE_CONTROL) consoleControl = HandleProtocol<ConsoleControlProtocol>(handle);
  if (ConsoleArrivalBits & record.bit) return;

  const bool hasInput = SystemTable()->ConIn != nullptr;
  if (record.bit == TEXT_INPUT) {
    if (!hasInput) return;
    ShareConsoleHandle();
  }
  ConsoleArrivalBits |= record.bit;
  if ((ConsoleArrivalBits & NEEDED_CONSOLES) != NEEDED_CONSOLES || !hasInput || IsPostScreenStarted()) return;
  InitPostScreen();
  CompletePostScreenStart();
}

void EFIAPI OnGraphicsOutputArrival(EFI_EVENT, void*) { RelocateGraphicsOutput(); }

ConsoleNotifyRecord records[] = {
    {GRAPHICS_OUTPUT, EFI_GRAPHICS_OUTPUT_PROTOCOL::GUID, OnConsoleProtocolArrival},
    {CONSOLE_CONTROL, ConsoleControlProtocol::GUID, OnConsoleProtocolArrival},
    {TEXT_INPUT, EFI_SIMPLE_TEXT_INPUT_PROTOCOL::GUID, OnConsoleProtocolArrival},
    {TEXT_OUTPUT, EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL::GUID, OnConsoleProtocolArrival},
    {POINTER, PointerCursorProtocol::GUID, OnConsoleProtocolArrival},
    {GRAPHICS_OUTPUT, EFI_GRAPHICS_OUTPUT_PROTOCOL::GUID, OnGraphicsOutputArrival},
};
// Without it the power-on screen would keep drawing on a display that has gone. A console that cannot be watched only
// leaves the screen to the others, or to setup and the boot manager, which need none of these notifications.
const ConsoleNotifyRecord& DISPLAY_WATCHER = records[std::size(records) - 1];

EFI_STATUS Register(ConsoleNotifyRecord& record) {
  EFI_STATUS status =
      BootServices()->CreateEvent(EVT_NOTIFY_SIGNAL, TPL_CALLBACK, record.notify, &record, &record.event);
  if (!IsError(status)) {
    status = BootServices()->RegisterProtocolNotify(&record.protocol, record.event, &record.registration);
  }
  if (IsError(status)) CloseTimerEvent(&record.event);
  return status;
}

}  // namespace

EFI_STATUS RegisterConsoleNotifications() {
  for (ConsoleNotifyRecord& record : records) {
    const EFI_STATUS status = Register(record);
    if (!IsError(status) || &record != &DISPLAY_WATCHER) continue;
    // The driver is about to be unloaded, so no event may keep pointing into it.
    for (ConsoleNotifyRecord& made : records) CloseTimerEvent(&made.event);
    return status;
  }
  // For the consoles that were there before us.
  for (const ConsoleNotifyRecord& record : records) {
    if (record.event) BootServices()->SignalEvent(record.event);
  }
  return EFI_SUCCESS;
}

bool HasGraphicsOutputArrived() { return (ConsoleArrivalBits & GRAPHICS_OUTPUT) != 0; }

ConsoleControlProtocol* ArrivedConsoleControl() { return consoleControl; }
