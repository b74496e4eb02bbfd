// Drives, by block and by byte.
#pragma once

#include "platform/uefi/base.h"

// Describes a drive's medium and declares two ways to reach its contents: by whole blocks, or by
// byte offset and length. Both take the MediaId found here, so that a request meant for a medium
// since replaced is refused.
struct EFI_BLOCK_IO_MEDIA {
  uint32_t MediaId;
  BOOLEAN RemovableMedia;
  BOOLEAN MediaPresent;
  BOOLEAN LogicalPartition;
  BOOLEAN ReadOnly;
  BOOLEAN WriteCaching;
  uint32_t BlockSize;
  uint32_t IoAlign;
  // The number of the last block, not a count: a drive of 1000 blocks has 999 here.
  EFI_LBA LastBlock;
};
static_assert(offsetof(EFI_BLOCK_IO_MEDIA, LastBlock) == 24);

struct EFI_BLOCK_IO_PROTOCOL {
  static constexpr EFI_GUID GUID = Guid("964E5B21-6459-11D2-8E39-00A0C969723B");

  uint64_t Revision;
  EFI_BLOCK_IO_MEDIA* Media;
  EFI_STATUS(EFIAPI* Reset)(EFI_BLOCK_IO_PROTOCOL* self, BOOLEAN extendedVerification);
  // Size is in bytes and must be a multiple of BlockSize; the buffer must meet IoAlign.
  EFI_STATUS(EFIAPI* ReadBlocks)(EFI_BLOCK_IO_PROTOCOL* self, uint32_t mediaId, EFI_LBA lba, UINTN size, void* buffer);
  EFI_STATUS(EFIAPI* WriteBlocks)
  (EFI_BLOCK_IO_PROTOCOL* self, uint32_t mediaId, EFI_LBA lba, UINTN size, const void* buffer);
  EFI_STATUS(EFIAPI* FlushBlocks)(EFI_BLOCK_IO_PROTOCOL* self);
};

struct EFI_DISK_IO_PROTOCOL {
  static constexpr EFI_GUID GUID = Guid("CE345171-BA0B-11D2-8E4F-00A0C969723B");

  uint64_t Revision;
  EFI_STATUS(EFIAPI* ReadDisk)(EFI_DISK_IO_PROTOCOL* self, uint32_t mediaId, uint64_t offset, UINTN size, void* buffer);
  EFI_STATUS(EFIAPI* WriteDisk)
  (EFI_DISK_IO_PROTOCOL* self, uint32_t mediaId, uint64_t offset, UINTN size, const void* buffer);
};
