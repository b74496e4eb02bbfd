// The platform's decoders for the sections of a firmware file that wrap others.
#pragma once

#include "platform/uefi/base.h"

struct EFI_DECOMPRESS_PROTOCOL {
  static constexpr EFI_GUID GUID = Guid("D8117CFE-94A6-11D4-9A3A-0090273FC14D");

  EFI_STATUS(EFIAPI* GetInfo)
  (EFI_DECOMPRESS_PROTOCOL* self, const void* source, uint32_t sourceSize, uint32_t* destinationSize,
   uint32_t* scratchSize);
  EFI_STATUS(EFIAPI* Decompress)
  (EFI_DECOMPRESS_PROTOCOL* self, const void* source, uint32_t sourceSize, void* destination, uint32_t destinationSize,
   void* scratch, uint32_t scratchSize);
};

// Installed under the GUID of the sections that it decodes. The output is a pool block that the caller frees.
struct EFI_GUIDED_SECTION_EXTRACTION_PROTOCOL {
  EFI_STATUS(EFIAPI* ExtractSection)
  (EFI_GUIDED_SECTION_EXTRACTION_PROTOCOL* self, const void* section, void** output, UINTN* outputSize,
   uint32_t* authenticationStatus);
};
