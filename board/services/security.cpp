#include "board/services/security.h"

#include <mbedtls/sha256.h>

#include <utility>

#include "engine/security/secure_boot.h"
#include "engine/support/nvram.h"
#include "platform/firmware.h"
#include "platform/uefi/platform_hash.h"
#include "platform/uefi/tcg2.h"
#include "platform/uefi/tpm_info.h"

namespace board {
namespace {

constexpr uint32_t SHA1_BANK = 0x01;
constexpr uint32_t SHA256_BANK = 0x02;

EFI_STATUS EFIAPI Hash(PlatformHashProtocol*, const EFI_GUID* algorithm, UINTN count, const uint8_t* const* elements,
                       const UINTN* lengths, uint8_t* digest) {
  if (*algorithm != EFI_HASH_ALGORITHM_SHA256_GUID) return EFI_UNSUPPORTED;
  mbedtls_sha256_context context;
  mbedtls_sha256_init(&context);
  mbedtls_sha256_starts_ret(&context, 0);
  for (size_t i = 0; i < count; ++i) mbedtls_sha256_update_ret(&context, elements[i], lengths[i]);
  mbedtls_sha256_finish_ret(&context, digest);
  mbedtls_sha256_free(&context);
  return EFI_SUCCESS;
}

PlatformHashProtocol platformHash = {{}, Hash};
TpmInfoProtocol tpmInfo = {{}, SHA1_BANK | SHA256_BANK};

struct PcrBanks {
  uint32_t supported;
  uint32_t active;
};

// Without a TPM of the emulator's, the board's own stands in with these.
constexpr PcrBanks STAND_IN_BANKS = {SHA1_BANK | SHA256_BANK, SHA256_BANK};

PcrBanks AskTpm() {
  auto* tcg2 = LocateProtocol<EFI_TCG2_PROTOCOL>();
  EFI_TCG2_BOOT_SERVICE_CAPABILITY capability = {.Size = sizeof(capability)};
  if (!tcg2 || IsError(tcg2->GetCapability(tcg2, &capability)) || !capability.TPMPresentFlag) return STAND_IN_BANKS;
  return {capability.HashAlgorithmBitmap & TCG2_ALL_BANKS, capability.ActivePcrBanks & TCG2_ALL_BANKS};
}

// As a platform does, the TPM's active banks go into "Setup" at every start, one byte a bank holding its bit, for the
// Trusted Computing page to show. Setup itself copies them again after loading defaults.
void ShowActiveBanks(uint32_t active) {
  constexpr size_t SETUP_ACTIVE_BANKS = 0x3F;
  constexpr size_t BANK_COUNT = 5;
  uint32_t attributes = 0;
  PoolBuffer setup = GetVariableAlloc(u"Setup", SetupVariableGuid, &attributes);
  if (setup.size() < SETUP_ACTIVE_BANKS + BANK_COUNT) return;
  bool changed = false;
  for (size_t bank = 0; bank < BANK_COUNT; ++bank) {
    const uint8_t bit = active & 1 << bank;
    changed |= std::exchange(setup[SETUP_ACTIVE_BANKS + bank], bit) != bit;
  }
  if (changed) WriteNvram(u"Setup", SetupVariableGuid, attributes, setup);
}

}  // namespace

void InstallSecurityServices() {
  const PcrBanks banks = AskTpm();
  tpmInfo.supportedBanks = banks.supported;
  EFI_HANDLE handle = nullptr;
  InstallProtocol(handle, &platformHash);
  InstallProtocol(handle, &tpmInfo);
  WriteNvram(u"PCRBitmap", PcrBitmapGuid, VARIABLE_BS, BytesOf(banks.active));
  ShowActiveBanks(banks.active);
  // The driver checks the stores only after a discard or the defaults; until then the page shows the board's word.
  CheckSecureBootKeys();
}

}  // namespace board
