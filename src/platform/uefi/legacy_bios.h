// The compatibility support module, as far as a boot manager needs it: its table of boot devices and its boot call.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/uefi/base.h"

enum BbsDeviceType : uint16_t {
  BBS_FLOPPY = 1,
  BBS_HARD_DISK = 2,
  BBS_CDROM = 3,
  BBS_PCMCIA = 4,
  BBS_USB = 5,
  BBS_EMBEDDED_NETWORK = 6,
  BBS_BEV = 0x80,
};

// The numbers that this platform's module goes by. Those below BBS_LOWEST_PRIORITY are ranks; 0 boots first.
inline constexpr uint16_t BBS_LOWEST_PRIORITY = 0xFFFC;
inline constexpr uint16_t BBS_UNPRIORITIZED = 0xFFFD;
inline constexpr uint16_t BBS_DO_NOT_BOOT = 0xFFFE;
inline constexpr uint16_t BBS_IGNORE_ENTRY = 0xFFFF;

#pragma pack(push, 1)
struct BBS_TABLE {
  uint16_t BootPriority;
  uint32_t Bus;
  uint32_t Device;
  uint32_t Function;
  uint8_t Class;
  uint8_t SubClass;
  uint16_t MfgStringOffset;
  uint16_t MfgStringSegment;
  uint16_t DeviceType;
  uint16_t StatusFlags;
  uint16_t BootHandlerOffset;
  uint16_t BootHandlerSegment;
  uint16_t DescStringOffset;
  uint16_t DescStringSegment;
  uint32_t InitPerReserved;
  uint32_t AdditionalIrq13Handler;
  uint32_t AdditionalIrq18Handler;
  uint32_t AdditionalIrq19Handler;
  uint32_t AdditionalIrq40Handler;
  uint8_t AssignedDriveNumber;
  uint32_t AdditionalIrq41Handler;
  uint32_t AdditionalIrq46Handler;
  EFI_HANDLE DeviceHandle;  // kept by the platform in the entry's two vendor words
};

// One IDE channel with the IDENTIFY data of its two drives.
struct HDD_INFO {
  uint16_t Status;
  uint32_t Bus;
  uint32_t Device;
  uint32_t Function;
  uint16_t CommandBaseAddress;
  uint16_t ControlBaseAddress;
  uint16_t BusMasterAddress;
  uint8_t HddIrq;
  uint16_t IdentifyDrive[2][256];
};
#pragma pack(pop)
static_assert(sizeof(BBS_TABLE) == 69 && offsetof(BBS_TABLE, AssignedDriveNumber) == 52);
static_assert(sizeof(HDD_INFO) == 1045);

struct EFI_LEGACY_BIOS_PROTOCOL {
  static constexpr EFI_GUID GUID = Guid("DB9A1E3D-45CB-4ABB-853B-E5387FDB2E2D");

  void* Int86;
  void* FarCall86;
  void* CheckPciRom;
  void* InstallPciRom;
  // `bbsPath` begins with a BBS node; null boots by the table's priorities alone.
  EFI_STATUS(EFIAPI* LegacyBoot)
  (EFI_LEGACY_BIOS_PROTOCOL* self, const void* bbsPath, uint32_t loadOptionsSize, void* loadOptions);
  void* UpdateKeyboardLedStatus;
  EFI_STATUS(EFIAPI* GetBbsInfo)
  (EFI_LEGACY_BIOS_PROTOCOL* self, uint16_t* hddCount, HDD_INFO** hddInfo, uint16_t* bbsCount, BBS_TABLE** bbsTable);
  void* ShadowAllLegacyOproms;
  void* PrepareToBootEfi;
  void* GetLegacyRegion;
  void* CopyLegacyRegion;
  void* BootUnconventionalDevice;
};
