// Register access to the board's two fan controllers. The reserved members are the platform's own.
#pragma once

#include <cstddef>

#include "platform/uefi/base.h"

// Reads and writes single bytes in fan controller registers, which a bank or unit number and an
// index select together. Unlike most UEFI calls, these take no self pointer.
struct HwMonitorProtocol {
  static constexpr EFI_GUID GUID = Guid("6903637D-EDB3-4B98-A0C3-D4AC7E878BC3");

  void* reserved[4];
  EFI_STATUS(EFIAPI* Read)(uint8_t bank, uint8_t index, uint8_t* value);
  EFI_STATUS(EFIAPI* Write)(uint8_t bank, uint8_t index, uint8_t value);
};
// Four 8-byte slots put Read at byte 32.
static_assert(offsetof(HwMonitorProtocol, Read) == 4 * sizeof(void*));

struct SioAccessProtocol {
  static constexpr EFI_GUID GUID = Guid("4058B109-BA63-4F6A-846C-64A7DCC44FD9");

  EFI_STATUS(EFIAPI* Read)(uint8_t unit, uint8_t index, uint8_t* value);
  void* reserved;
  EFI_STATUS(EFIAPI* Write)(uint8_t unit, uint8_t index, uint8_t value);
};
// Read and the reserved slot come first, so Write is at byte 16.
static_assert(offsetof(SioAccessProtocol, Write) == 2 * sizeof(void*));
