#include "platform/fv_file.h"

#include "platform/firmware.h"
#include "platform/uefi/firmware_volume.h"

EFI_STATUS ReadFvFileSection(const EFI_GUID& file, PoolBuffer& data) {
  for (EFI_HANDLE handle : LocateHandles(EFI_FIRMWARE_VOLUME2_PROTOCOL::GUID)) {
    auto* volume = HandleProtocol<EFI_FIRMWARE_VOLUME2_PROTOCOL>(handle);
    if (!volume) continue;
    void* buffer = nullptr;
    UINTN size = 0;
    uint32_t authentication = 0;
    const EFI_STATUS status = volume->ReadSection(volume, &file, EFI_SECTION_RAW, 0, &buffer, &size, &authentication);
    if (status == EFI_BUFFER_TOO_SMALL) return status;
    if (IsError(status)) continue;
    data = PoolBuffer::Adopt(buffer, size);
    return EFI_SUCCESS;
  }
  return EFI_NOT_FOUND;
}
