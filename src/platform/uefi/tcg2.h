// The firmware's TPM 2.0 service: what the platform asks the TPM about its PCR banks.
#pragma once

#include "platform/uefi/base.h"

// Bits of a bank bitmap: SHA-1, SHA-256, SHA-384, SHA-512 and SM3-256, from bit 0 on.
inline constexpr uint32_t TCG2_ALL_BANKS = 0x1F;

struct EFI_TCG2_VERSION {
  uint8_t Major;
  uint8_t Minor;
};

struct EFI_TCG2_BOOT_SERVICE_CAPABILITY {
  uint8_t Size;  // set by the caller to the size of the structure that it offers
  EFI_TCG2_VERSION StructureVersion;
  EFI_TCG2_VERSION ProtocolVersion;
  uint32_t HashAlgorithmBitmap;  // the banks that the TPM supports
  uint32_t SupportedEventLogs;
  uint8_t TPMPresentFlag;
  uint16_t MaxCommandSize;
  uint16_t MaxResponseSize;
  uint32_t ManufacturerID;
  uint32_t NumberOfPCRBanks;
  uint32_t ActivePcrBanks;
};
static_assert(offsetof(EFI_TCG2_BOOT_SERVICE_CAPABILITY, HashAlgorithmBitmap) == 8);
static_assert(offsetof(EFI_TCG2_BOOT_SERVICE_CAPABILITY, ActivePcrBanks) == 32);
static_assert(sizeof(EFI_TCG2_BOOT_SERVICE_CAPABILITY) == 36);

struct EFI_TCG2_PROTOCOL {
  static constexpr EFI_GUID GUID = Guid("607F766C-7455-42BE-930B-E4D76DB2720F");

  EFI_STATUS(EFIAPI* GetCapability)(EFI_TCG2_PROTOCOL* self, EFI_TCG2_BOOT_SERVICE_CAPABILITY* capability);
  void* Unused[3];
  EFI_STATUS(EFIAPI* GetActivePcrBanks)(EFI_TCG2_PROTOCOL* self, uint32_t* activeBanks);
  void* Unused2[2];
};
