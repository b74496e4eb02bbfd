// What the platform's TPM driver found out. Setup passes these facts on to the forms without reading them.
#pragma once

#include "platform/uefi/base.h"

// The vendor of "PCRBitmap", whose bits 0 to 4 are the active PCR banks.
inline constexpr EFI_GUID PcrBitmapGuid = Guid("70FFF0FF-A543-45B9-8BE3-1BDB90412080");

struct TpmInfoProtocol {
  static constexpr EFI_GUID GUID = Guid("BB6CBEFF-E072-40D2-A6EB-BAB75BDE87E7");

  uint8_t facts[24];
  uint32_t supportedBanks;
};
static_assert(offsetof(TpmInfoProtocol, supportedBanks) == 24);
