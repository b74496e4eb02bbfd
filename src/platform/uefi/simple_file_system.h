// Volumes and their files.
#pragma once

#include "platform/uefi/base.h"

constexpr uint64_t EFI_FILE_MODE_READ = 0x01;
constexpr uint64_t EFI_FILE_MODE_WRITE = 0x02;
constexpr uint64_t EFI_FILE_MODE_CREATE = 1ull << 63;

constexpr uint64_t EFI_FILE_READ_ONLY = 0x01;
constexpr uint64_t EFI_FILE_HIDDEN = 0x02;
constexpr uint64_t EFI_FILE_SYSTEM = 0x04;
constexpr uint64_t EFI_FILE_DIRECTORY = 0x10;
constexpr uint64_t EFI_FILE_ARCHIVE = 0x20;

struct EFI_FILE_INFO {
  static constexpr EFI_GUID GUID = Guid("09576E92-6D3F-11D2-8E39-00A0C969723B");

  uint64_t Size;
  uint64_t FileSize;
  uint64_t PhysicalSize;
  EFI_TIME CreateTime;
  EFI_TIME LastAccessTime;
  EFI_TIME ModificationTime;
  uint64_t Attribute;
  char16_t FileName[];
};
static_assert(offsetof(EFI_FILE_INFO, FileName) == 80);

struct EFI_FILE_SYSTEM_INFO {
  static constexpr EFI_GUID GUID = Guid("09576E93-6D3F-11D2-8E39-00A0C969723B");

  uint64_t Size;
  BOOLEAN ReadOnly;
  uint64_t VolumeSize;
  uint64_t FreeSpace;
  uint32_t BlockSize;
  char16_t VolumeLabel[];
};
static_assert(offsetof(EFI_FILE_SYSTEM_INFO, VolumeLabel) == 36);

struct EFI_FILE_PROTOCOL {
  uint64_t Revision;
  EFI_STATUS(EFIAPI* Open)
  (EFI_FILE_PROTOCOL* self, EFI_FILE_PROTOCOL** file, const char16_t* name, uint64_t mode, uint64_t attributes);
  EFI_STATUS(EFIAPI* Close)(EFI_FILE_PROTOCOL* self);
  EFI_STATUS(EFIAPI* Delete)(EFI_FILE_PROTOCOL* self);
  EFI_STATUS(EFIAPI* Read)(EFI_FILE_PROTOCOL* self, UINTN* size, void* buffer);
  EFI_STATUS(EFIAPI* Write)(EFI_FILE_PROTOCOL* self, UINTN* size, const void* buffer);
  EFI_STATUS(EFIAPI* GetPosition)(EFI_FILE_PROTOCOL* self, uint64_t* position);
  EFI_STATUS(EFIAPI* SetPosition)(EFI_FILE_PROTOCOL* self, uint64_t position);
  EFI_STATUS(EFIAPI* GetInfo)(EFI_FILE_PROTOCOL* self, const EFI_GUID* type, UINTN* size, void* buffer);
  EFI_STATUS(EFIAPI* SetInfo)(EFI_FILE_PROTOCOL* self, const EFI_GUID* type, UINTN size, const void* buffer);
  EFI_STATUS(EFIAPI* Flush)(EFI_FILE_PROTOCOL* self);
};

struct EFI_SIMPLE_FILE_SYSTEM_PROTOCOL {
  static constexpr EFI_GUID GUID = Guid("964E5B22-6459-11D2-8E39-00A0C969723B");

  uint64_t Revision;
  EFI_STATUS(EFIAPI* OpenVolume)(EFI_SIMPLE_FILE_SYSTEM_PROTOCOL* self, EFI_FILE_PROTOCOL** root);
};
