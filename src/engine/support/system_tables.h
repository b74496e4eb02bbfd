// The system's configuration tables and the hand-off blocks that earlier boot phases left.
#pragma once

#include "platform/uefi/base.h"

constexpr uint16_t EFI_HOB_TYPE_HANDOFF = 0x0001;
constexpr uint16_t EFI_HOB_TYPE_GUID_EXTENSION = 0x0004;
constexpr uint16_t EFI_HOB_TYPE_UEFI_CAPSULE = 0x000B;
constexpr uint16_t EFI_HOB_TYPE_END_OF_HOB_LIST = 0xFFFF;

constexpr uint32_t BOOT_WITH_FULL_CONFIGURATION = 0x00;
constexpr uint32_t BOOT_ON_FLASH_UPDATE = 0x12;
constexpr uint32_t BOOT_IN_RECOVERY_MODE = 0x20;

struct EFI_HOB_GENERIC_HEADER {
  uint16_t HobType;
  uint16_t HobLength;
  uint32_t Reserved;
};

// The first block of the list.
struct EFI_HOB_HANDOFF_INFO_TABLE {
  EFI_HOB_GENERIC_HEADER Header;
  uint32_t Version;
  uint32_t BootMode;
  EFI_PHYSICAL_ADDRESS MemoryRanges[5];
};
static_assert(sizeof(EFI_HOB_HANDOFF_INFO_TABLE) == 56);

// Followed by the data.
struct EFI_HOB_GUID_TYPE {
  EFI_HOB_GENERIC_HEADER Header;
  EFI_GUID Name;
};

struct EFI_HOB_UEFI_CAPSULE {
  EFI_HOB_GENERIC_HEADER Header;
  EFI_PHYSICAL_ADDRESS BaseAddress;
  uint64_t Length;
};
static_assert(sizeof(EFI_HOB_UEFI_CAPSULE) == 24);

void* GetEfiConfigurationTable(const EFI_GUID& guid);

// The first hand-off block, or null.
const EFI_HOB_GENERIC_HEADER* GetHobList();
uint32_t GetBootMode();
// Moves `*hob` to the next block of that type after it.
EFI_STATUS FindNextHobByType(uint16_t type, const EFI_HOB_GENERIC_HEADER** hob);
