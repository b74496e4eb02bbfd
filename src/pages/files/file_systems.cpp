#include "pages/files/file_systems.h"

#include "engine/support/device_paths.h"
#include "engine/support/print.h"
#include "gui/files/device_tables.h"
#include "platform/byte_reader.h"
#include "platform/firmware.h"
#include "post/boot/drive_names.h"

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

// A volume is labelled with the size of the drive it is on, as the boot list names that drive, so that one stick
// reads the same on every page; the file system's own count leaves out its tables and the space before the partition.
// Only a volume with no disk below it, such as one in memory, tells its own size.
std::optional<uint64_t> ReadMegabytes(EFI_HANDLE handle, EFI_FILE_PROTOCOL& root) {
  if (const auto disk = GetDiskMegabytes(handle)) return disk;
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
    const std::optional<uint64_t> size = root ? ReadMegabytes(handle, *root) : std::nullopt;
    list.volumes.push_back({handle, name, size ? Format(u"%s [%ld MB]", name, *size) : name});
    if (!root || !IsUsbVolume(handle)) continue;
    const size_t ordinal = list.usbVolumes.size();
    list.usbVolumes.push_back({handle, name, size ? Format(u"fs%d:\\ [USB %ld MB]", ordinal, *size) : name});
  }
  return list;
}
