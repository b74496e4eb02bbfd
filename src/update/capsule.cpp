#include "update/capsule.h"

#include "engine/support/system_tables.h"
#include "platform/byte_reader.h"
#include "platform/uefi/firmware_update.h"

namespace {

ByteSpan Unwrap(ByteSpan capsule) {
  const auto header = ReadAt<FirmwareCapsuleHeader>(capsule, 0);
  if (header.CapsuleGuid != header.CAPSULE_WRAPPER_GUID) return capsule;
  return capsule.subspan(std::min<size_t>(header.HeaderSize, capsule.size()));
}

}  // namespace

ByteSpan GetCapsuleFromHob() {
  for (const auto* hob = GetHobList(); !IsError(FindNextHobByType(EFI_HOB_TYPE_UEFI_CAPSULE, &hob));) {
    const auto block = ReadAt<EFI_HOB_UEFI_CAPSULE>({reinterpret_cast<const uint8_t*>(hob), hob->HobLength}, 0);
    const ByteSpan capsule = Unwrap({reinterpret_cast<const uint8_t*>(block.BaseAddress), block.Length});
    const auto header = ReadAt<FirmwareCapsuleHeader>(capsule, 0);
    // The block may be rounded up to whole pages, and an image is known as a capsule by its exact size.
    if (header.CapsuleGuid == header.FW_IMAGE_CAPSULE_GUID && header.CapsuleImageSize <= capsule.size()) {
      return capsule.first(header.CapsuleImageSize);
    }
  }
  return {};
}
