#include "pages/files/file_systems.h"

#include "engine/support/device_paths.h"
#include "engine/support/print.h"
#include "gui/files/device_tables.h"
#include "platform/byte_reader.h"
#include "platform/firmware.h"

namespace {

constexpr int MEGABYTE_SHIFT = 20;

// A USB node before any other messaging node, and no optical disc.
bool IsUsbVolume(EFI_HANDLE handle) {
  bool isUsb = false;
  for (const auto* node : DevicePathNodes(HandleProtocol<EFI_DEVICE_PATH_PROTOCOL>(handle))) {
    if (node->Type == MEDIA_DEVICE_PATH && node->SubType == MEDIA_CDROM_DP) return false;
    if (node->Type != MESSAGING_DEVICE_PATH) continue;
    if (node->SubType != MSG_USB_DP) break;
    isUsb = true;
  }
  return isUsb;
}

std::optional<uint64_t> ReadMegabytes(EFI_FILE_PROTOCOL& root) {
  const PoolBuffer information = ReadFileInformation(root, EFI_FILE_SYSTEM_INFO::GUID);
  if (information.empty()) return std::nullopt;
  return ReadAt<uint64_t>(information, offsetof(EFI_FILE_SYSTEM_INFO, VolumeSize)) >> MEGABYTE_SHIFT;
}

}  // namespace

FileSystemList EnumerateFileSystems() {
  FileSystemList list;
  for (const EFI_HANDLE handle : LocateHandles(EFI_SIMPLE_FILE_SYSTEM_PROTOCOL::GUID)) {
    const std::u16string name = Format(u"fs%d:\\", list.volumes.size());
    const OpenFile root = OpenRootDirectory(handle);
    const std::optional<uint64_t> size = root ? ReadMegabytes(*root) : std::nullopt;
    list.volumes.push_back({handle, name, size ? Format(u"%s [%ld MB]", name, *size) : name});
    if (!root || !IsUsbVolume(handle)) continue;
    const size_t ordinal = list.usbVolumes.size();
    list.usbVolumes.push_back({handle, name, size ? Format(u"fs%d:\\ [USB %ld MB]", ordinal, *size) : name});
  }
  return list;
}
