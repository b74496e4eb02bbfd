// Reading the files of a firmware volume.
#pragma once

#include "platform/uefi/base.h"

// Finds and reads the files of a firmware volume and the typed sections inside them. GetNextFile
// yields a file's GUID, which ReadFile or ReadSection then takes as `name`; the constants are the
// values for `sectionType`.
constexpr uint8_t EFI_SECTION_COMPRESSION = 0x01;
constexpr uint8_t EFI_SECTION_GUID_DEFINED = 0x02;
constexpr uint8_t EFI_SECTION_PE32 = 0x10;
constexpr uint8_t EFI_SECTION_DXE_DEPEX = 0x13;
constexpr uint8_t EFI_SECTION_USER_INTERFACE = 0x15;
constexpr uint8_t EFI_SECTION_FIRMWARE_VOLUME_IMAGE = 0x17;
constexpr uint8_t EFI_SECTION_FREEFORM_SUBTYPE_GUID = 0x18;
constexpr uint8_t EFI_SECTION_RAW = 0x19;

struct EFI_FIRMWARE_VOLUME2_PROTOCOL {
  static constexpr EFI_GUID GUID = Guid("220E73B6-6BDB-4413-8405-B974B108619A");

  void* GetVolumeAttributes;
  void* SetVolumeAttributes;
  EFI_STATUS(EFIAPI* ReadFile)
  (EFI_FIRMWARE_VOLUME2_PROTOCOL* self, const EFI_GUID* name, void** buffer, UINTN* size, uint8_t* type,
   uint32_t* attributes, uint32_t* authenticationStatus);
  // `instance` counts from zero among sections of the same type. If *buffer is null, the service
  // allocates the memory and the caller frees it.
  EFI_STATUS(EFIAPI* ReadSection)
  (EFI_FIRMWARE_VOLUME2_PROTOCOL* self, const EFI_GUID* name, uint8_t sectionType, UINTN instance, void** buffer,
   UINTN* size, uint32_t* authenticationStatus);
  void* WriteFile;
  EFI_STATUS(EFIAPI* GetNextFile)
  (EFI_FIRMWARE_VOLUME2_PROTOCOL* self, void* key, uint8_t* type, EFI_GUID* name, uint32_t* attributes, UINTN* size);
  // The size in bytes of the search key for GetNextFile, which must be zeroed before the first
  // call and left alone between calls.
  uint32_t KeySize;
  EFI_HANDLE ParentHandle;
  void* GetInfo;
  void* SetInfo;
};
