// What firmware knows of a loaded image.
#pragma once

#include "platform/uefi/device_path.h"
#include "platform/uefi/system_table.h"

struct EFI_LOADED_IMAGE_PROTOCOL {
  static constexpr EFI_GUID GUID = Guid("5B1B31A1-9562-11D2-8E3F-00A0C969723B");

  uint32_t Revision;
  EFI_HANDLE ParentHandle;
  EFI_SYSTEM_TABLE* SystemTable;
  EFI_HANDLE DeviceHandle;
  const EFI_DEVICE_PATH_PROTOCOL* FilePath;
  void* Reserved;
  uint32_t LoadOptionsSize;
  const void* LoadOptions;
  void* ImageBase;
  uint64_t ImageSize;
  EFI_MEMORY_TYPE ImageCodeType;
  EFI_MEMORY_TYPE ImageDataType;
  EFI_STATUS(EFIAPI* Unload)(EFI_HANDLE image);
};
static_assert(sizeof(EFI_LOADED_IMAGE_PROTOCOL) == 96);
