#include "engine/support/system_tables.h"

#include <span>

#include "platform/firmware.h"

void* GetEfiConfigurationTable(const EFI_GUID& guid) {
  for (const auto& table : std::span(SystemTable()->ConfigurationTable, SystemTable()->NumberOfTableEntries)) {
    if (table.VendorGuid == guid) return table.VendorTable;
  }
  return nullptr;
}

const EFI_HOB_GENERIC_HEADER* GetHobList() {
  return static_cast<const EFI_HOB_GENERIC_HEADER*>(GetEfiConfigurationTable(EFI_HOB_LIST_GUID));
}

uint32_t GetBootMode() {
  const auto* first = GetHobList();
  if (!first || first->HobLength < sizeof(EFI_HOB_HANDOFF_INFO_TABLE)) return BOOT_WITH_FULL_CONFIGURATION;
  return reinterpret_cast<const EFI_HOB_HANDOFF_INFO_TABLE*>(first)->BootMode;
}

EFI_STATUS FindNextHobByType(uint16_t type, const EFI_HOB_GENERIC_HEADER** hob) {
  if (!hob || !*hob) return EFI_INVALID_PARAMETER;
  for (const auto* block = *hob;
       block->HobType != EFI_HOB_TYPE_END_OF_HOB_LIST && block->HobLength >= sizeof(*block);) {
    block = reinterpret_cast<const EFI_HOB_GENERIC_HEADER*>(reinterpret_cast<const uint8_t*>(block) + block->HobLength);
    if (block->HobType != type) continue;
    *hob = block;
    return EFI_SUCCESS;
  }
  return EFI_NOT_FOUND;
}
