// The names that drivers give to themselves and their controllers.
#pragma once

#include "platform/uefi/base.h"

struct EFI_COMPONENT_NAME2_PROTOCOL {
  static constexpr EFI_GUID GUID = Guid("6A7A5CFF-E8D9-4F70-BADA-75AB3025CE14");

  EFI_STATUS(EFIAPI* GetDriverName)(EFI_COMPONENT_NAME2_PROTOCOL* self, const char* language, const char16_t** name);
  EFI_STATUS(EFIAPI* GetControllerName)
  (EFI_COMPONENT_NAME2_PROTOCOL* self, EFI_HANDLE controller, EFI_HANDLE child, const char* language,
   const char16_t** name);
  const char* SupportedLanguages;
};

// The older protocol has the same members, with three-letter language codes.
constexpr EFI_GUID EFI_COMPONENT_NAME_PROTOCOL_GUID = Guid("107A772C-D5E1-11D4-9A46-0090273FC14D");
