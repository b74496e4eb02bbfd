// Pictures that the platform wants on the power-on screen beside the logo.
#pragma once

#include "platform/uefi/base.h"

struct OemBadgingProtocol {
  static constexpr EFI_GUID GUID = Guid("170E13C0-BF1B-4218-871D-2ABDC6F887BC");

  // Gives the picture that `instance` names and advances it; fails after the last one.
  EFI_STATUS(EFIAPI* GetImage)
  (OemBadgingProtocol* self, uint32_t* instance, uint32_t* format, const uint8_t** data, UINTN* size,
   uint32_t* placement, UINTN* x, UINTN* y);
};
