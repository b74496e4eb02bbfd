// The platform's database of configuration tokens: its first members, which read by token number.
#pragma once

#include "platform/uefi/base.h"

struct PCD_PROTOCOL {
  static constexpr EFI_GUID GUID = Guid("11B34006-D85B-4D0A-A290-D5A571310EF7");

  void(EFIAPI* SetSku)(UINTN sku);
  uint8_t(EFIAPI* Get8)(UINTN token);
  uint16_t(EFIAPI* Get16)(UINTN token);
  uint32_t(EFIAPI* Get32)(UINTN token);
};
