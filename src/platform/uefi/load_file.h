// Devices that supply a file without having a file system, such as a network boot client.
#pragma once

#include "platform/uefi/device_path.h"

struct EFI_LOAD_FILE_PROTOCOL {
  static constexpr EFI_GUID GUID = Guid("56EC3091-954C-11D2-8E3F-00A0C969723B");

  EFI_STATUS(EFIAPI* LoadFile)
  (EFI_LOAD_FILE_PROTOCOL* self, const EFI_DEVICE_PATH_PROTOCOL* path, BOOLEAN bootPolicy, UINTN* size, void* buffer);
};
