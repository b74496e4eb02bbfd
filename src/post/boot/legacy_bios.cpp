#include "post/boot/legacy_bios.h"

#include "platform/firmware.h"
#include "platform/hardware.h"
#include "post/layer_functions.h"

namespace {

constexpr uint64_t BYTES_PER_SEGMENT = 16;

EFI_LEGACY_BIOS_PROTOCOL* legacyBios = nullptr;

}  // namespace

EFI_LEGACY_BIOS_PROTOCOL* LocateLegacyBios() {
  if (!legacyBios) legacyBios = LocateProtocol<EFI_LEGACY_BIOS_PROTOCOL>();
  return legacyBios;
}

BbsInfo GetBbsInfo() {
  EFI_LEGACY_BIOS_PROTOCOL* bios = LocateLegacyBios();
  uint16_t channelCount = 0, entryCount = 0;
  HDD_INFO* channels = nullptr;
  BBS_TABLE* table = nullptr;
  if (!bios || IsError(bios->GetBbsInfo(bios, &channelCount, &channels, &entryCount, &table)) || !table) return {};
  return {{table, entryCount}, {channels, channels ? channelCount : size_t{0}}};
}

bool HasBbsTable() { return !GetBbsInfo().table.empty(); }

EFI_HANDLE GetBbsDeviceHandle(uint16_t bbsIndex) {
  const BBS_TABLE* entry = GetBbsInfo().Entry(bbsIndex);
  return entry ? entry->DeviceHandle : nullptr;
}

const EFI_DEVICE_PATH_PROTOCOL* GetBbsEntryPath(const BBS_TABLE& entry) {
  return entry.DeviceHandle ? HandleProtocol<EFI_DEVICE_PATH_PROTOCOL>(entry.DeviceHandle) : nullptr;
}

std::optional<std::u16string> GetBbsDescription(const BBS_TABLE& entry, size_t maxLength) {
  const uint64_t address = entry.DescStringSegment * BYTES_PER_SEGMENT + entry.DescStringOffset;
  if (address == 0) return std::nullopt;
  std::u16string text;
  while (text.size() < maxLength) {
    const uint8_t character = MmioRead8(address + text.size());
    if (character == 0) break;
    text += character;
  }
  return text;
}
