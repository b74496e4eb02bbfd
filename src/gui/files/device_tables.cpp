#include "gui/files/device_tables.h"

#include "engine/support/strings.h"
#include "platform/firmware.h"
#include "platform/uefi/block_io.h"
#include "platform/uefi/firmware_volume.h"
#include "platform/uefi/load_file.h"

namespace {

std::optional<std::u16string> ReadVolumeLabel(EFI_HANDLE fileSystem) {
  const OpenFile root = OpenRootDirectory(fileSystem);
  const PoolBuffer information = root ? ReadFileInformation(*root, EFI_FILE_SYSTEM_INFO::GUID) : PoolBuffer();
  constexpr size_t LABEL_OFFSET = offsetof(EFI_FILE_SYSTEM_INFO, VolumeLabel);
  if (information.size() < LABEL_OFFSET) return std::nullopt;
  return Ucs2FromBytes(ByteSpan(information).subspan(LABEL_OFFSET));
}

}  // namespace

DeviceTables RefreshDeviceTables() {
  DeviceTables tables = {
      .blockDevices = LocateHandles(EFI_BLOCK_IO_PROTOCOL::GUID),
      .firmwareVolumes = LocateHandles(EFI_FIRMWARE_VOLUME2_PROTOCOL::GUID),
      .loadFileDevices = LocateHandles(EFI_LOAD_FILE_PROTOCOL::GUID),
      .fileSystems = LocateHandles(EFI_SIMPLE_FILE_SYSTEM_PROTOCOL::GUID),
  };
  for (const EFI_HANDLE fileSystem : tables.fileSystems) tables.volumeLabels.push_back(ReadVolumeLabel(fileSystem));
  return tables;
}

OpenFile OpenRootDirectory(EFI_HANDLE fileSystem) {
  auto* volume = HandleProtocol<EFI_SIMPLE_FILE_SYSTEM_PROTOCOL>(fileSystem);
  EFI_FILE_PROTOCOL* root = nullptr;
  return volume == nullptr || IsError(volume->OpenVolume(volume, &root)) ? nullptr : OpenFile(root);
}

PoolBuffer ReadFileInformation(EFI_FILE_PROTOCOL& file, const EFI_GUID& type) {
  UINTN size = 0;
  if (file.GetInfo(&file, &type, &size, nullptr) != EFI_BUFFER_TOO_SMALL) return {};
  PoolBuffer information = PoolBuffer::Zeroed(size);
  if (!information || IsError(file.GetInfo(&file, &type, &size, information.data()))) return {};
  return information;
}
