// What the driver inside an update image publishes. The running firmware has an instance too, which names its model.
#pragma once

#include <cstddef>

#include "platform/uefi/base.h"

#pragma pack(push, 1)
struct FirmwareUpdateInfo {
  uint8_t reserved0[25];
  const char* versionMajor;
  const char* versionMinor;
  uint8_t reserved1[8];
  const char* date;
  uint8_t reserved2[4];
  uint32_t* flags;
  const volatile uint32_t* remainingWork;  // counts down during Flash
  const char* model;
  const char* error;  // why Flash failed
};
#pragma pack(pop)
static_assert(offsetof(FirmwareUpdateInfo, versionMajor) == 25 && offsetof(FirmwareUpdateInfo, versionMinor) == 33);
static_assert(offsetof(FirmwareUpdateInfo, date) == 49 && offsetof(FirmwareUpdateInfo, flags) == 61);
static_assert(offsetof(FirmwareUpdateInfo, remainingWork) == 69 && offsetof(FirmwareUpdateInfo, model) == 77);
static_assert(offsetof(FirmwareUpdateInfo, error) == 85);

struct FirmwareUpdateProtocol {
  static constexpr EFI_GUID GUID = Guid("87D4C966-0B3D-486B-8D53-E5D1C9D82E40");
  // What they mean is the update driver's affair.
  static constexpr uint32_t FLAGS = 0x40101;
  static constexpr uint32_t MODE = 16;

  using Progress = void(EFIAPI*)();
  // The image is the whole file, and has to tell its own size. 0 is success.
  using Operation = uint32_t(EFIAPI*)(const void* image, Progress progress, uint32_t mode);

  void* Reserved;
  FirmwareUpdateInfo* UpdateInfo;
  Operation Flash;
  Operation Check;
};

// The optional start of an update image.
struct FirmwareCapsuleHeader {
  static constexpr EFI_GUID FW_IMAGE_CAPSULE_GUID = Guid("4A3CA68B-7723-48FB-803D-578CC1FEC44D");
  // A capsule with this GUID only wraps another.
  static constexpr EFI_GUID CAPSULE_WRAPPER_GUID = Guid("91F2C689-B775-5F11-B4D0-D78E1C21ED72");

  EFI_GUID CapsuleGuid;
  uint32_t HeaderSize;
  uint32_t Flags;
  uint32_t CapsuleImageSize;
};
// A 16-bit offset of the firmware volumes follows it.
static_assert(sizeof(FirmwareCapsuleHeader) == 28);
