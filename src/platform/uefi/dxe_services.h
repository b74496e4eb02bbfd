// The services of the driver-execution phase that bring a firmware volume's drivers to life.
#pragma once

#include "platform/uefi/base.h"

struct EFI_DXE_SERVICES {
  static constexpr EFI_GUID GUID = Guid("05AD34BA-6F02-4214-952E-4DA0398E2BB9");

  EFI_TABLE_HEADER Hdr;
  void* AddressSpaceServices[13];
  EFI_STATUS(EFIAPI* Dispatch)();
  void* Schedule;
  void* Trust;
  EFI_STATUS(EFIAPI* ProcessFirmwareVolume)(const void* volume, UINTN size, EFI_HANDLE* handle);
};
