#include "board/emulator/flash_chip.h"

#include "platform/firmware.h"
#include "platform/uefi/pci_io.h"

namespace board {
namespace {

constexpr uint32_t SHARED_MEMORY_ID = 0x1110'1AF4;
constexpr uint32_t ID_REGISTER = 0x00;
constexpr uint32_t COMMAND_REGISTER = 0x04;
constexpr uint32_t MEMORY_BAR = 0x18;
constexpr uint64_t BAR_FLAGS = 0xF;
constexpr uint16_t COMMAND_MEMORY_SPACE = 0x02;
// As in tools/emulator/board.py.
constexpr size_t FLASH_SIZE = 16 << 20;

}  // namespace

MutableByteSpan FindFlashChip() {
  for (const EFI_HANDLE handle : LocateHandles(EFI_PCI_IO_PROTOCOL::GUID)) {
    auto* device = HandleProtocol<EFI_PCI_IO_PROTOCOL>(handle);
    uint32_t id = 0;
    device->Pci.Read(device, EfiPciIoWidthUint32, ID_REGISTER, 1, &id);
    if (id != SHARED_MEMORY_ID) continue;
    uint64_t address = 0;
    device->Pci.Read(device, EfiPciIoWidthUint32, MEMORY_BAR, 2, &address);
    uint16_t command = COMMAND_MEMORY_SPACE;
    device->Pci.Write(device, EfiPciIoWidthUint16, COMMAND_REGISTER, 1, &command);
    return {reinterpret_cast<uint8_t*>(address & ~BAR_FLAGS), FLASH_SIZE};
  }
  return {};
}

}  // namespace board
