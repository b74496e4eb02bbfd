// What setup knows of the RAID driver: a few of its form's questions, its strings and its varstore.
#pragma once

#include <cstddef>

#include "platform/uefi/hii_database.h"

// In the vendor node that starts the driver's device path.
inline constexpr EFI_GUID RaidDriverPathGuid = Guid("6AFD57F7-ED36-4BAD-9B8A-BA541520EF51");
inline constexpr EFI_GUID RaidStorageGuid = Guid("D37BCD57-ABA1-44E6-A92C-898B158F2F59");
constexpr char16_t RAID_STORAGE_NAME[] = u"RstHiiConfig";

constexpr size_t RAID_DISKS = 6;
constexpr size_t RAID_VOLUMES = 4;

// The start of the varstore. Sets of disks and of volumes have a bit for each.
struct RaidStorage {
  uint8_t reserved1[35];
  uint8_t level;
  uint8_t reserved2[5];
  uint8_t candidateDisks;
  uint8_t reserved3[3];
  uint8_t diskSelection[RAID_DISKS];
  uint8_t reserved4[17];
  uint8_t stripeSize;
  uint8_t reserved5[25];
  uint8_t availableDisks;
  uint8_t reserved6[7];
  uint8_t volumeDisks;  // of the volume selected last
  uint8_t reserved7[3];
  uint8_t volumes;
};
static_assert(offsetof(RaidStorage, level) == 35 && offsetof(RaidStorage, candidateDisks) == 41 &&
              offsetof(RaidStorage, diskSelection) == 45 && offsetof(RaidStorage, stripeSize) == 68 &&
              offsetof(RaidStorage, availableDisks) == 94 && offsetof(RaidStorage, volumeDisks) == 102 &&
              offsetof(RaidStorage, volumes) == 106);

enum RaidLevel : uint8_t { RAID_0 = 1, RAID_1 = 2, RAID_5 = 4, RAID_10 = 8 };
constexpr uint8_t RAID_DISK_SELECTED = 2;
constexpr uint8_t RAID_STRIPE_SIZE = 64;

enum RaidQuestion : EFI_QUESTION_ID {
  RAID_BEGIN_VOLUME = 0x8009,  // which starts as RAID 0
  RAID_SET_LEVEL = 0x800A,
  RAID_SET_STRIPE_SIZE = 0x8012,
  RAID_CREATE_VOLUME = 0x8124,
  // These exist for each volume or disk, RAID_QUESTION_STRIDE apart.
  RAID_SHOW_VOLUME = 0x8011,
  RAID_SHOW_FREE_DISK = 0x8019,
  RAID_SHOW_MEMBER_DISK = 0x8021,
  RAID_SELECT_DISK = 0x8032,
};
constexpr EFI_QUESTION_ID RAID_QUESTION_STRIDE = 0x100;

// They describe the volume or the disk that was shown last.
enum RaidString : EFI_STRING_ID {
  RAID_VOLUME_NAME = 156,
  RAID_VOLUME_LEVEL = 159,
  RAID_VOLUME_SIZE = 164,
  RAID_VOLUME_STATUS = 167,
  RAID_DISK_MODEL = 242,
  RAID_DISK_SERIAL = 249,
  RAID_DISK_SIZE = 252,
  RAID_DISK_PORT = 261,  // "SATA" or "PCIe"
};
