#include "engine/security/tpm_state.h"

#include "engine/support/nvram.h"
#include "engine/support/served_variables.h"
#include "engine/variables/variable_cache.h"
#include "engine/variables/variable_index.h"
#include "platform/byte_reader.h"
#include "platform/firmware.h"
#include "platform/hardware.h"
#include "platform/uefi/setup_services.h"
#include "platform/uefi/tpm_info.h"

namespace {

// Offsets in "Setup".
constexpr size_t SETUP_TPM_ABSENT = 0x35;
constexpr size_t SETUP_TPM_LAST_FACT = 0x3C;
constexpr size_t SETUP_ACTIVE_BANKS = 0x3F;
constexpr size_t SETUP_SUPPORTED_BANKS = 0x44;
constexpr size_t SETUP_TPM_PROBE = 75;

constexpr size_t PCR_BANK_COUNT = 5;
constexpr size_t LAST_FACT = 23;
constexpr uint64_t TPM_ACCESS_REGISTER = 0xFED40000;
constexpr uint8_t NO_DEVICE = 0xFF;

struct FactPlace {
  size_t setupOffset;
  size_t fact;
};
constexpr FactPlace FACT_PLACES[] = {{0x37, 19}, {0x34, 3},  {0x2C, 4},  {0x33, 8},  {0x2D, 9},
                                     {0x2E, 10}, {0x2F, 11}, {0x31, 12}, {0x32, 13}, {0x36, 14}};

bool IsTpmAbsent() {
  const PoolBuffer stored = GetVariableAlloc(u"Setup", SetupVariableGuid);
  return ReadAt<uint8_t>(FindServedVariable(u"Setup", SetupVariableGuid), SETUP_TPM_PROBE) != 0 &&
         ReadAt<uint8_t>(stored, SETUP_TPM_PROBE) != 0 && MmioRead8(TPM_ACCESS_REGISTER) == NO_DEVICE;
}

}  // namespace

EFI_STATUS ReadPcrBitmap() {
  const auto* tpm = LocateProtocol<TpmInfoProtocol>();
  if (!tpm || !LocateProtocol<SetupServicesProtocol>()) return EFI_NOT_FOUND;
  const bool absent = IsTpmAbsent();
  const uint32_t activeBanks = ReadNvramValue<uint32_t>(u"PCRBitmap", PcrBitmapGuid).value_or(0);

  EFI_STATUS result = EFI_SUCCESS;
  const auto write = [&result](size_t offset, uint8_t value) {
    const EFI_STATUS status = WriteVariablePart(VARIABLE_SETUP, offset, sizeof(value), &value);
    if (!IsError(result)) result = status;
  };
  for (const FactPlace& place : FACT_PLACES) write(place.setupOffset, tpm->facts[place.fact]);
  write(SETUP_TPM_ABSENT, absent);
  write(SETUP_TPM_LAST_FACT, tpm->facts[LAST_FACT]);
  for (size_t bank = 0; bank < PCR_BANK_COUNT; ++bank) write(SETUP_ACTIVE_BANKS + bank, activeBanks & 1 << bank);
  // The forms expect each bank's bit in its place, except that of the last supported one, which is 0 or 1.
  constexpr size_t LAST_BANK = PCR_BANK_COUNT - 1;
  for (size_t bank = 0; bank < LAST_BANK; ++bank) write(SETUP_SUPPORTED_BANKS + bank, tpm->supportedBanks & 1 << bank);
  write(SETUP_SUPPORTED_BANKS + LAST_BANK, tpm->supportedBanks >> LAST_BANK & 1);
  return result;
}
