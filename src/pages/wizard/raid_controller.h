// Works the RAID driver's form without showing it. Without the driver or its varstore there are no disks and no
// volumes.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/uefi/raid_config.h"

enum RaidPort : uint8_t { RAID_PORT_PCIE, RAID_PORT_SATA };

struct RaidDisk {
  size_t index;
  RaidPort port;
  std::u16string description;  // two lines
};

struct RaidVolume {
  std::u16string name;
  std::u16string level;
  std::u16string size;
  std::u16string status;
  std::vector<RaidDisk> disks;
};

// The driver runs only while the controller is in RAID mode.
bool IsRaidDriverPresent();
// The disks on that kind of port that belong to no volume.
std::vector<RaidDisk> ListFreeRaidDisks(RaidPort port);
std::vector<RaidVolume> ListRaidVolumes();
// Erases just those disks, or none. Nothing when no new volume came of it, and then the varstore keeps none of the
// choices.
std::optional<RaidVolume> CreateRaidVolume(RaidLevel level, std::span<const RaidDisk> disks);
