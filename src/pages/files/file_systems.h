// The machine's volumes, named as the shell names them: "fs0:\", "fs1:\" and so on.
#pragma once

#include <string>
#include <vector>

#include "platform/uefi/base.h"

struct FileSystemVolume {
  EFI_HANDLE handle = nullptr;
  std::u16string name;   // a path to its root
  std::u16string label;  // for the user, never a path: a USB label counts the USB volumes only
};

// A snapshot. Each user takes its own, since a drive that is plugged in later changes the names.
struct FileSystemList {
  std::vector<FileSystemVolume> volumes;
  std::vector<FileSystemVolume> usbVolumes;  // those that can be opened
};

FileSystemList EnumerateFileSystems();
