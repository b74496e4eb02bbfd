// Where a drive is attached, and what it says of itself.
#pragma once

#include "platform/uefi/base.h"

// Gives access to a drive's raw inquiry, identify and sense data, with Interface naming the bus
// that decides their format; `size` carries the buffer's capacity in and the data's length out.
struct EFI_DISK_INFO_PROTOCOL {
  static constexpr EFI_GUID GUID = Guid("D432A67F-14DC-484B-B3BB-3F0291849327");

  EFI_GUID Interface;
  EFI_STATUS(EFIAPI* Inquiry)(EFI_DISK_INFO_PROTOCOL* self, void* data, uint32_t* size);
  EFI_STATUS(EFIAPI* Identify)(EFI_DISK_INFO_PROTOCOL* self, void* data, uint32_t* size);
  EFI_STATUS(EFIAPI* SenseData)(EFI_DISK_INFO_PROTOCOL* self, void* data, uint32_t* size, uint8_t* count);
  EFI_STATUS(EFIAPI* WhichIde)(EFI_DISK_INFO_PROTOCOL* self, uint32_t* channel, uint32_t* device);
};
