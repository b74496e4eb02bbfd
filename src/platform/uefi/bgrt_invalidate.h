// Lets a driver that draws over the logo tell the operating system that it is no longer on the screen.
#pragma once

#include "platform/uefi/base.h"

struct BgrtInvalidateProtocol {
  static constexpr EFI_GUID GUID = Guid("73905351-EB4D-4637-A83B-D1BF6C1C48EB");

  EFI_STATUS(EFIAPI* InvalidateBgrt)();
};
