// The platform's random number generator.
#pragma once

#include "platform/uefi/base.h"

struct EFI_RNG_PROTOCOL {
  static constexpr EFI_GUID GUID = Guid("3152BCA5-EADE-433D-862E-C01CDC291F44");

  EFI_STATUS(EFIAPI* GetInfo)(EFI_RNG_PROTOCOL* self, UINTN* listSize, EFI_GUID* algorithms);
  // A null algorithm is the platform's default.
  EFI_STATUS(EFIAPI* GetRNG)(EFI_RNG_PROTOCOL* self, const EFI_GUID* algorithm, UINTN size, uint8_t* value);
};
