// One PCI function. Only its configuration space and its location are used here.
#pragma once

#include <cstddef>

#include "platform/uefi/base.h"

enum EFI_PCI_IO_PROTOCOL_WIDTH : uint32_t { EfiPciIoWidthUint8, EfiPciIoWidthUint16, EfiPciIoWidthUint32 };

struct EFI_PCI_IO_PROTOCOL {
  static constexpr EFI_GUID GUID = Guid("4CF5B200-68B8-4CA5-9EEC-B23E3F50029A");
  using ConfigAccess = EFI_STATUS(EFIAPI*)(EFI_PCI_IO_PROTOCOL* self, EFI_PCI_IO_PROTOCOL_WIDTH width, uint32_t offset,
                                           UINTN count, void* buffer);
  using Unused = EFI_STATUS(EFIAPI*)();

  Unused pollAndTransfer[6];
  struct {
    ConfigAccess Read;
    ConfigAccess Write;
  } Pci;
  Unused copyAndMap[6];
  EFI_STATUS(EFIAPI* GetLocation)
  (EFI_PCI_IO_PROTOCOL* self, UINTN* segment, UINTN* bus, UINTN* device, UINTN* function);
  Unused attributes[3];
  uint64_t RomSize;
  void* RomImage;
};
static_assert(offsetof(EFI_PCI_IO_PROTOCOL, GetLocation) == 14 * sizeof(void*));
