#include "board/services/security.h"

#include <mbedtls/sha256.h>

#include "engine/security/secure_boot.h"
#include "engine/support/nvram.h"
#include "platform/firmware.h"
#include "platform/uefi/platform_hash.h"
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

}  // namespace

void InstallSecurityServices() {
  EFI_HANDLE handle = nullptr;
  InstallProtocol(handle, &platformHash);
  InstallProtocol(handle, &tpmInfo);
  WriteNvram(u"PCRBitmap", PcrBitmapGuid, VARIABLE_BS, BytesOf(SHA256_BANK));
  // The driver checks the stores only after a discard or the defaults; until then the page shows the board's word.
  CheckSecureBootKeys();
}

}  // namespace board
