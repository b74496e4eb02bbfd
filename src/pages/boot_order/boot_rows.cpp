#include "pages/boot_order/boot_rows.h"

#include <algorithm>

#include "engine/support/device_paths.h"
#include "engine/variables/variable_cache.h"
#include "engine/variables/variable_index.h"
#include "pictures/start.h"
#include "platform/byte_reader.h"
#include "platform/uefi/legacy_bios.h"
#include "post/boot/boot_options.h"

DeviceKind BootOptionDeviceKind(uint16_t number) {
  const BootOption* option = FindBootOption(number);
  if (!option) return DeviceKind::NoOption;
  if (!option->IsLegacy()) {
    // The disc's node follows those of the controller and the drive.
    const bool isOptical = FindDevicePathNode(option->Path(), MEDIA_DEVICE_PATH, MEDIA_CDROM_DP) != nullptr;
    return isOptical ? DeviceKind::Optical : DeviceKind::HardDisk;
  }
  switch (option->BbsType()) {
    case BBS_FLOPPY: return DeviceKind::Floppy;
    case BBS_CDROM: return DeviceKind::Optical;
    case BBS_USB: return DeviceKind::Usb;
    default: return DeviceKind::HardDisk;
  }
}

uint16_t DeviceKindIcon(DeviceKind kind) {
  switch (kind) {
    case DeviceKind::Floppy: return PICTURE_DEVICE_FLOPPY;
    case DeviceKind::HardDisk: return PICTURE_DEVICE_HARD_DISK;
    case DeviceKind::Optical: return PICTURE_DEVICE_OPTICAL;
    case DeviceKind::Usb: return PICTURE_DEVICE_USB;
    default: return 0;
  }
}

void RearrangeCachedBootOrder(std::span<const uint16_t> arranged) {
  const MutableByteSpan cached = CachedValue(VARIABLE_BOOT_ORDER);
  std::vector<uint16_t> order;
  for (ByteReader reader(cached); reader.Remaining() >= sizeof(uint16_t);) order.push_back(reader.Read<uint16_t>());

  std::vector<size_t> places;
  std::vector<uint16_t> numbers;
  for (const uint16_t number : arranged) {
    const auto entry = std::ranges::find(order, number);
    if (entry == order.end() || std::ranges::count(numbers, number) != 0) continue;
    places.push_back(entry - order.begin());
    numbers.push_back(number);
  }
  std::ranges::sort(places);
  for (size_t i = 0; i < places.size(); ++i) order[places[i]] = numbers[i];
  std::ranges::copy(BytesIn(order), cached.begin());
}
