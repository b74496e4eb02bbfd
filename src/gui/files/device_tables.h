// The machine's devices of each kind. The number in a device name such as "fs1:" is an index into one of these lists.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/pool.h"
#include "platform/uefi/simple_file_system.h"

struct DeviceTables {
  std::vector<EFI_HANDLE> blockDevices;
  std::vector<EFI_HANDLE> firmwareVolumes;
  std::vector<EFI_HANDLE> loadFileDevices;
  std::vector<EFI_HANDLE> fileSystems;
  std::vector<std::optional<std::u16string>> volumeLabels;  // One for each file system, unless it could not be read.
};

// Asks the firmware anew, as drives come and go.
DeviceTables RefreshDeviceTables();

struct FileCloser {
  void operator()(EFI_FILE_PROTOCOL* file) const { file->Close(file); }
};
using OpenFile = std::unique_ptr<EFI_FILE_PROTOCOL, FileCloser>;

// Null on failure.
OpenFile OpenRootDirectory(EFI_HANDLE fileSystem);
// An EFI_FILE_INFO or EFI_FILE_SYSTEM_INFO, by its GUID; empty on failure.
PoolBuffer ReadFileInformation(EFI_FILE_PROTOCOL& file, const EFI_GUID& type);
