#include "engine/board/boot_handlers.h"

#include <cstring>

#include "engine/board/setup_bytes.h"
#include "engine/support/system_tables.h"
#include "platform/firmware.h"
#include "platform/hardware.h"
#include "platform/uefi/board_hooks.h"

namespace {

constexpr size_t RSDP_SIZE = 36;
constexpr size_t SMBIOS_ENTRY_SIZE = 31;
constexpr size_t LEGACY_ALIGNMENT = 16;
constexpr char LEGACY_MARK[] = "IFE$";

constexpr uint32_t MSR_SYSCFG = 0xC0010010;
constexpr uint64_t SYSCFG_FIXED_DRAM_BITS = 0xC0000;
constexpr uint32_t LEGACY_REGION_MTRRS[] = {0x26E, 0x26F, 0x26C, 0x26D};
constexpr uint64_t READ_AND_WRITE_DRAM = 0x1818181818181818;

enum class Region { Open, Close };

LegacyPlacement legacyRsdp;
uint64_t savedMtrrs[std::size(LEGACY_REGION_MTRRS)];

const void* FindRsdp() {
  const void* rsdp = GetEfiConfigurationTable(ACPI_20_TABLE_GUID);
  return rsdp ? rsdp : GetEfiConfigurationTable(ACPI_10_TABLE_GUID);
}

void ToggleLegacyRegionMtrr(Region change) {
  const uint64_t configuration = ReadMsr(MSR_SYSCFG);
  WriteMsr(MSR_SYSCFG, configuration | SYSCFG_FIXED_DRAM_BITS);
  for (size_t i = 0; i < std::size(LEGACY_REGION_MTRRS); ++i) {
    if (change == Region::Open) savedMtrrs[i] = ReadMsr(LEGACY_REGION_MTRRS[i]);
    WriteMsr(LEGACY_REGION_MTRRS[i], change == Region::Open ? READ_AND_WRITE_DRAM : savedMtrrs[i]);
  }
  WriteMsr(MSR_SYSCFG, configuration);
}

}  // namespace

EFI_STATUS BoardBeforeEfiBootCall() {
  const auto* hook = LocateProtocol<BootHookProtocol>();
  if (hook) hook->BeforeBoot();
  return hook ? EFI_SUCCESS : EFI_NOT_FOUND;
}

EFI_STATUS BoardAfterEfiBootCall() {
  const auto* hook = LocateProtocol<BootHookProtocol>();
  if (hook) hook->AfterBoot();
  return hook ? EFI_SUCCESS : EFI_NOT_FOUND;
}

EFI_STATUS StoreRsdpAddress() {
  if (ReadStoredSetupByte(SETUP_PUBLISH_RSDP).value_or(0) == 0) return EFI_SUCCESS;
  const uint64_t address = reinterpret_cast<uintptr_t>(FindRsdp());
  if (address != 0) return WriteNvram(u"RsdpAddr", SetupVariableGuid, VARIABLE_BS_RT, BytesOf(address));
  DeleteNvram(u"RsdpAddr", SetupVariableGuid);
  return EFI_NOT_FOUND;
}

EFI_STATUS SaveAcpiExitFlag() {
  const void* rsdp = FindRsdp();
  const auto* region = LocateProtocol<ExitflagProtocol>();
  if (!rsdp || !region) return EFI_NOT_FOUND;
  if (NvramVariableExists(u"Exitflag", ExitflagProtocol::GUID)) return EFI_SUCCESS;

  LegacyPlacement placement = {};
  const EFI_STATUS status = region->CopyToLegacyRegion(rsdp, LEGACY_ALIGNMENT, RSDP_SIZE, &placement);
  if (!IsError(status)) legacyRsdp = placement;
  region->CopyToLegacyRegion(LEGACY_MARK, LEGACY_ALIGNMENT, sizeof(LEGACY_MARK), &placement);
  if (const void* smbios = GetEfiConfigurationTable(SMBIOS_TABLE_GUID)) {
    region->CopyToLegacyRegion(smbios, LEGACY_ALIGNMENT, SMBIOS_ENTRY_SIZE, &placement);
  }
  return status;
}

void ClearRegionBeforeLegacyBoot() {
  if (legacyRsdp.address == 0 || ReadStoredSetupByte(SETUP_CSM_STATE) != CSM_ENABLED) return;
  ToggleLegacyRegionMtrr(Region::Open);
  std::memset(reinterpret_cast<void*>(legacyRsdp.address), 0, legacyRsdp.length);
  ToggleLegacyRegionMtrr(Region::Close);
}
