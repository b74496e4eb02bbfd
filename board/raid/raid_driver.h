// A RAID controller with simulated disks, and its driver. No real drive is touched.
#pragma once

#include "platform/uefi/raid_config.h"

namespace board {

enum class RaidBay : uint8_t { Empty, Sata, Pcie, Usb };

// What the controller remembers, in a variable that a test may set before the start.
struct RaidArray {
  static constexpr char16_t NAME[] = u"VirtualRaidArray";
  static constexpr EFI_GUID GUID = Guid("2C7E58B1-94D3-4A60-B1F8-63D0A5E7C942");

  struct Volume {
    uint8_t level = 0;  // a RaidLevel
    uint8_t disks = 0;  // a bit for each; none when the volume does not exist
  };

  RaidBay bays[RAID_DISKS] = {RaidBay::Sata, RaidBay::Sata, RaidBay::Sata, RaidBay::Sata, RaidBay::Pcie, RaidBay::Pcie};
  Volume volumes[RAID_VOLUMES] = {};
};

// Switches "SATA Mode" to RAID when the wizard has asked for that, and starts the driver in that mode.
void InstallRaidDriver();

}  // namespace board
