// Comparing and matching text without regard to case. Both versions of the protocol have these members.
#pragma once

#include "platform/uefi/base.h"

struct EFI_UNICODE_COLLATION_PROTOCOL {
  static constexpr EFI_GUID GUID = Guid("A4C751FC-23AE-4C3E-92E9-4964CF63F349");
  static constexpr EFI_GUID VERSION_1_GUID = Guid("1D85CD7F-F43D-11D2-9A0C-0090273FC14D");

  INTN(EFIAPI* StriColl)(EFI_UNICODE_COLLATION_PROTOCOL* self, const char16_t* first, const char16_t* second);
  BOOLEAN(EFIAPI* MetaiMatch)(EFI_UNICODE_COLLATION_PROTOCOL* self, const char16_t* text, const char16_t* pattern);
  void(EFIAPI* StrLwr)(EFI_UNICODE_COLLATION_PROTOCOL* self, char16_t* text);
  void(EFIAPI* StrUpr)(EFI_UNICODE_COLLATION_PROTOCOL* self, char16_t* text);
  void* FatToStr;
  void* StrToFat;
  const char* SupportedLanguages;
};
