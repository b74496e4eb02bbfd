// The platform's digest service.
#pragma once

#include "platform/uefi/base.h"

inline constexpr EFI_GUID EFI_HASH_ALGORITHM_SHA256_GUID = Guid("51AA59DE-FDF2-4EA3-BC63-875FB7842EE9");

struct PlatformHashProtocol {
  static constexpr EFI_GUID GUID = Guid("5F87BA17-957D-433D-9E15-C0E7C8798899");

  void* Unused[2];
  // The digest of the elements, one after the other.
  EFI_STATUS(EFIAPI* Hash)
  (PlatformHashProtocol* self, const EFI_GUID* algorithm, UINTN count, const uint8_t* const* elements,
   const UINTN* lengths, uint8_t* digest);
};
