// The boot manager's model: the Boot#### and Driver#### variables as two lists, and their order variables.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/support/load_option.h"
#include "platform/pool.h"
#include "platform/uefi/device_path.h"

inline constexpr EFI_GUID BootManagerGuid = Guid("B4909CF3-7B93-4751-9BD8-5BA8220B9BB2");
inline constexpr EFI_GUID DriverManagerGuid = Guid("C0B4FB05-15E5-4588-9FE9-B3D39C067715");

// Whether the path is for the legacy BIOS to boot.
bool IsBbsPath(const EFI_DEVICE_PATH_PROTOCOL* path);

struct LegacyDeviceRecord {
  uint16_t bbsIndex = 0;
  std::u16string name;
};

struct BootOption {
  uint16_t number = 0;
  std::u16string variableName;  // as NVRAM spells it, which may be in any case
  uint32_t attributes = 0;
  std::u16string description;
  PoolBuffer devicePath;  // the whole file-path list; its first path is well formed
  PoolBuffer optionalData;

  // A legacy option stands for a group of devices. Without a group it has none.
  size_t groupOffset = 0;  // in the cached LegacyDevOrder
  static constexpr size_t NO_GROUP = SIZE_MAX;
  std::vector<LegacyDeviceRecord> devices;

  bool IsActive() const { return (attributes & LOAD_OPTION_ACTIVE) != 0; }
  bool IsHidden() const { return (attributes & LOAD_OPTION_HIDDEN) != 0; }
  const EFI_DEVICE_PATH_PROTOCOL* Path() const {
    return reinterpret_cast<const EFI_DEVICE_PATH_PROTOCOL*>(devicePath.data());
  }
  bool IsLegacy() const { return IsBbsPath(Path()); }
  // Of a legacy option.
  uint16_t BbsType() const;
  size_t DeviceCount() const { return IsLegacy() ? devices.size() : 1; }
};

// Rebuilds both lists and the hot keys from NVRAM, skipping what is malformed, and normalises the orders. Under
// BOOT_FLOW_FIRST_OPTION_ONLY it loads the first boot option alone and writes nothing.
EFI_STATUS LoadBootOptions();

// Each rewrites the order to hold every option once: the active ones first, in the order they had.
void NormalizeBootOrder();
void NormalizeDriverOrder();

BootOption* FindOption(std::vector<BootOption>& list, uint16_t number);
BootOption* FindBootOption(uint16_t number);
BootOption* FindDriverOption(uint16_t number);

// BootOrder as NVRAM has it, without repeated numbers.
std::vector<uint16_t> ReadBootOrder();
EFI_STATUS WriteBootOrder(const std::vector<uint16_t>& order);
