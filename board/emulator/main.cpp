// The virtual board in the emulator: an application that the stock firmware starts ahead of its own boot manager, and
// that never hands control back.
#include "board/board.h"
#include "board/chips/chip_bus.h"
#include "board/emulator/debug_log.h"
#include "board/emulator/host_files.h"
#include "board/emulator/input_trace.h"
#include "board/emulator/stock_firmware.h"
#include "board/firmware_update.h"
#include "board/system/system.h"
#include "engine/support/nvram.h"
#include "engine/support/print.h"
#include "engine/support/strings.h"
#include "engine/support/system_tables.h"
#include "platform/firmware.h"
#include "platform/module_entry.h"
#include "platform/uefi/dxe_services.h"

namespace board {
namespace {

EFI_DXE_SERVICES& DxeServices() {
  return *static_cast<EFI_DXE_SERVICES*>(GetEfiConfigurationTable(EFI_DXE_SERVICES::GUID));
}

// Makes the volume's files readable; its driver starts with the next dispatch.
void AddVolume() {
  PoolBuffer volume = ReadHostFile("opt/setupfront/volume");
  const size_t size = volume.size();
  EFI_HANDLE handle = nullptr;
  const EFI_STATUS status =
      volume ? DxeServices().ProcessFirmwareVolume(volume.Release(), size, &handle) : EFI_NOT_FOUND;
  DebugPrint("board: adding the volume: %r\n", status);
}

// Tests hand in programs that play other drivers of the board.
void StartHostPrograms() {
  for (int number = 0;; ++number) {
    const PoolBuffer program = ReadHostFile(UnicodeToAsciiDup(Format(u"opt/setupfront/program%d", number)));
    if (!program) return;
    EFI_HANDLE image = nullptr;
    EFI_STATUS status =
        BootServices()->LoadImage(false, ImageHandle(), nullptr, program.data(), program.size(), &image);
    if (!IsError(status)) status = BootServices()->StartImage(image, nullptr, nullptr);
    DebugPrint("board: program %d ended: %r\n", number, status);
  }
}

// The variable NextBootMode holds for one start. A capsule comes from the host.
void ApplyNextBootMode() {
  const auto mode = ReadNvramValue<uint8_t>(u"NextBootMode", BoardVariableGuid);
  if (!mode) return;
  DeleteNvram(u"NextBootMode", BoardVariableGuid);
  static const PoolBuffer capsule = ReadHostFile("opt/setupfront/capsule");
  EnterBootMode(*mode, capsule);
}

[[noreturn]] void Run() {
  BootServices()->SetWatchdogTimer(0, 0, 0, nullptr);
  InstallDebugLog();
  DebugPrint("board: power on\n");
  ConnectAllControllers();
  RemoveStockLeftovers();
  AddVolume();

  EFI_HANDLE handle = nullptr;
  InstallProtocol(handle, &Chips());
  if (const PoolBuffer digit = ReadHostFile("opt/setupfront/processor")) ProcessorGeneration = digit[0] - '0';
  Install();
  ApplyNextBootMode();
  TraceInput();
  DxeServices().Dispatch();
  StartHostPrograms();
  RunBootManager();

  DebugPrint("board: halted\n");
  SystemTable()->ConOut->OutputString(SystemTable()->ConOut, u"\r\nThe system has halted.\r\n");
  for (;;) asm volatile("hlt");
}

}  // namespace
}  // namespace board

EFI_STATUS EFIAPI ModuleEntryPoint(EFI_HANDLE, EFI_SYSTEM_TABLE*) { board::Run(); }
