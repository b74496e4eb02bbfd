// The blocks that a firmware volume lies in.
#pragma once

#include "platform/uefi/base.h"

struct EFI_FIRMWARE_VOLUME_BLOCK2_PROTOCOL {
  static constexpr EFI_GUID GUID = Guid("8F644FA9-E850-4DB1-9CE2-0B44698E8DA4");

  void* GetAttributes;
  void* SetAttributes;
  EFI_STATUS(EFIAPI* GetPhysicalAddress)(EFI_FIRMWARE_VOLUME_BLOCK2_PROTOCOL* self, EFI_PHYSICAL_ADDRESS* address);
  // `count` receives how many blocks of that size follow one another from `block` on.
  EFI_STATUS(EFIAPI* GetBlockSize)(EFI_FIRMWARE_VOLUME_BLOCK2_PROTOCOL* self, EFI_LBA block, UINTN* size, UINTN* count);
  void* Read;
  void* Write;
  void* EraseBlocks;
  EFI_HANDLE ParentHandle;
};
