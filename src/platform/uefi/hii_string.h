// The strings of the HII database, by id and language.
#pragma once

#include "platform/uefi/hii_database.h"

struct EFI_HII_STRING_PROTOCOL {
  static constexpr EFI_GUID GUID = Guid("0FD96974-23AA-4CDC-B9CB-98D17750322A");

  EFI_STATUS(EFIAPI* NewString)
  (EFI_HII_STRING_PROTOCOL* self, EFI_HII_HANDLE handle, EFI_STRING_ID* id, const char* language,
   const char16_t* languageName, const char16_t* text, const void* fontInfo);
  EFI_STATUS(EFIAPI* GetString)
  (EFI_HII_STRING_PROTOCOL* self, const char* language, EFI_HII_HANDLE handle, EFI_STRING_ID id, char16_t* text,
   UINTN* size, void** fontInfo);
  EFI_STATUS(EFIAPI* SetString)
  (EFI_HII_STRING_PROTOCOL* self, EFI_HII_HANDLE handle, EFI_STRING_ID id, const char* language, const char16_t* text,
   const void* fontInfo);
  EFI_STATUS(EFIAPI* GetLanguages)(EFI_HII_STRING_PROTOCOL* self, EFI_HII_HANDLE handle, char* languages, UINTN* size);
  EFI_STATUS(EFIAPI* GetSecondaryLanguages)
  (EFI_HII_STRING_PROTOCOL* self, EFI_HII_HANDLE handle, const char* primary, char* languages, UINTN* size);
};
