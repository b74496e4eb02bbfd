// A driver's word on whether its controllers work, and its way to mend them.
#pragma once

#include "platform/uefi/hii_database.h"

enum EFI_DRIVER_HEALTH_STATUS : uint32_t {
  EfiDriverHealthStatusHealthy,
  EfiDriverHealthStatusRepairRequired,
  EfiDriverHealthStatusConfigurationRequired,
  EfiDriverHealthStatusFailed,
  EfiDriverHealthStatusReconnectRequired,
  EfiDriverHealthStatusRebootRequired,
};

// A list of them ends with a null handle.
struct EFI_DRIVER_HEALTH_HII_MESSAGE {
  EFI_HII_HANDLE HiiHandle;
  EFI_STRING_ID StringId;
  uint64_t MessageCode;
};

using EFI_DRIVER_HEALTH_REPAIR_NOTIFY = EFI_STATUS(EFIAPI*)(UINTN value, UINTN limit);

struct EFI_DRIVER_HEALTH_PROTOCOL {
  static constexpr EFI_GUID GUID = Guid("2A534210-9280-41D8-AE79-CADA01A2B127");

  EFI_STATUS(EFIAPI* GetHealthStatus)
  (EFI_DRIVER_HEALTH_PROTOCOL* self, EFI_HANDLE controller, EFI_HANDLE child, EFI_DRIVER_HEALTH_STATUS* status,
   EFI_DRIVER_HEALTH_HII_MESSAGE** messages, EFI_HII_HANDLE* form);
  EFI_STATUS(EFIAPI* Repair)
  (EFI_DRIVER_HEALTH_PROTOCOL* self, EFI_HANDLE controller, EFI_HANDLE child, EFI_DRIVER_HEALTH_REPAIR_NOTIFY notify);
};
