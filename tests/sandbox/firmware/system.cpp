#include "sandbox/firmware/system.h"

#include <zlib.h>

#include <algorithm>
#include <vector>

#include "sandbox/firmware/events.h"
#include "sandbox/firmware/images.h"
#include "sandbox/firmware/memory.h"
#include "sandbox/firmware/protocols.h"
#include "sandbox/firmware/runtime.h"
#include "sandbox/host/service.h"

namespace sandbox {
namespace {

constexpr uint32_t UEFI_REVISION = 2 << 16 | 70;

EFI_SYSTEM_TABLE table;
EFI_BOOT_SERVICES bootServices;
EFI_RUNTIME_SERVICES runtimeServices;
std::vector<EFI_CONFIGURATION_TABLE> configurationTables;
uint64_t monotonicCount;

// Holds nothing but its end.
constexpr struct {
  uint16_t type, length;
  uint32_t reserved;
} HOB_LIST[] = {{0x0001, 8, 0}, {0xFFFF, 8, 0}};

EFI_STATUS InstallConfigurationTable(const EFI_GUID* guid, const void* contents) {
  if (!guid) return EFI_INVALID_PARAMETER;
  const bool existed = std::erase_if(configurationTables, [&](const auto& entry) { return entry.VendorGuid == *guid; });
  if (!contents && !existed) return EFI_NOT_FOUND;
  if (contents) configurationTables.push_back({*guid, const_cast<void*>(contents)});
  table.ConfigurationTable = configurationTables.data();
  table.NumberOfTableEntries = configurationTables.size();
  SignalGroup(*guid);
  return EFI_SUCCESS;
}

EFI_STATUS CalculateCrc32(const void* data, size_t size, uint32_t* crc) {
  if (!data || size == 0 || !crc) return EFI_INVALID_PARAMETER;
  *crc = static_cast<uint32_t>(crc32_z(0, static_cast<const Bytef*>(data), size));
  return EFI_SUCCESS;
}

EFI_STATUS GetNextMonotonicCount(uint64_t* count) {
  *count = ++monotonicCount;
  return EFI_SUCCESS;
}

void CopyMem(void* to, const void* from, size_t size) {
  if (size) std::memmove(to, from, size);
}

void SetMem(void* buffer, size_t size, uint8_t value) { std::fill_n(static_cast<uint8_t*>(buffer), size, value); }

}  // namespace

void InitSystemTable() {
  bootServices = {.Hdr = {.Revision = UEFI_REVISION, .HeaderSize = sizeof bootServices}};
  runtimeServices = {.Hdr = {.Revision = UEFI_REVISION, .HeaderSize = sizeof runtimeServices}};
  table = {.Hdr = {.Revision = UEFI_REVISION, .HeaderSize = sizeof table},
           .FirmwareVendor = u"Sandbox",
           .RuntimeServices = &runtimeServices,
           .BootServices = &bootServices};

  InitMemory(bootServices);
  InitEvents(bootServices);
  InitProtocols(bootServices);
  InitImages(bootServices);
  Bind<InstallConfigurationTable>(bootServices.InstallConfigurationTable);
  Bind<CalculateCrc32>(bootServices.CalculateCrc32);
  Bind<GetNextMonotonicCount>(bootServices.GetNextMonotonicCount);
  Bind<CopyMem>(bootServices.CopyMem);
  Bind<SetMem>(bootServices.SetMem);
  BindStatus<EFI_SUCCESS>(bootServices.SetWatchdogTimer);
  InitVariables(runtimeServices);
  InitTimeAndReset(runtimeServices);

  configurationTables.clear();
  InstallConfigurationTable(&EFI_HOB_LIST_GUID, HOB_LIST);
}

EFI_SYSTEM_TABLE& TheSystemTable() { return table; }

}  // namespace sandbox
