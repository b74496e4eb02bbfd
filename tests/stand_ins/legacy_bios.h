// A stand-in for the platform's legacy BIOS: a BBS table that tests fill, and a record of what it was asked to boot.
#pragma once

#include <array>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/uefi/legacy_bios.h"
#include "sandbox/machine.h"

namespace sandbox {

class LegacyBios : EFI_LEGACY_BIOS_PROTOCOL {
 public:
  struct Boot {
    std::optional<uint16_t> deviceType;  // of the BBS path; none when there was no path
    std::vector<uint16_t> priorities;    // of the whole table
  };

  struct Group {
    uint32_t deviceType;
    std::vector<uint16_t> entries;
  };

  // Installs the protocol. The board must be there, as the names go into its low memory.
  explicit LegacyBios(Machine& machine);
  LegacyBios(const LegacyBios&) = delete;

  // Gives the device's BBS index. They count from 0.
  uint16_t AddDevice(uint16_t deviceType, std::string_view name = {}, EFI_HANDLE handle = nullptr);

  // The device path of a legacy boot option, and a value for LegacyDevOrder.
  static Bytes OptionPath(uint16_t deviceType);
  static Bytes Order(const std::vector<Group>& groups);

  std::vector<BBS_TABLE> table;
  std::array<HDD_INFO, 8> channels = {};
  std::vector<Boot> boots;
  EFI_STATUS bootStatus = EFI_DEVICE_ERROR;

 private:
  static EFI_STATUS EFIAPI RecordBoot(EFI_LEGACY_BIOS_PROTOCOL* self, const void* path, uint32_t, void*);
  static EFI_STATUS EFIAPI GiveTables(EFI_LEGACY_BIOS_PROTOCOL* self, uint16_t* channelCount, HDD_INFO** channels,
                                      uint16_t* entryCount, BBS_TABLE** table);
};

}  // namespace sandbox
