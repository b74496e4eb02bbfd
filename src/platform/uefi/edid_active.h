// What the monitor on a graphics output says about itself.
#pragma once

#include "platform/uefi/base.h"

struct EFI_EDID_ACTIVE_PROTOCOL {
  static constexpr EFI_GUID GUID = Guid("BD8C1056-9F36-44EC-92A8-A6337F817986");

  uint32_t SizeOfEdid;
  const uint8_t* Edid;
};
