// The kinds of DeviceFile. Each opener gives null on failure; a length of 0 means up to the end.
#pragma once

#include "gui/files/device_file.h"

std::unique_ptr<DeviceFile> OpenVolumePath(EFI_HANDLE fileSystem, std::string_view path, uint64_t mode);
// An empty name opens the whole volume; a section type of 0, the whole file.
std::unique_ptr<DeviceFile> OpenFvFile(EFI_HANDLE volume, std::string_view name, uint8_t sectionType);
std::unique_ptr<DeviceFile> OpenBlockRange(EFI_HANDLE device, uint64_t start, uint64_t length);
std::unique_ptr<DeviceFile> OpenMemoryRange(uint64_t address, uint64_t length);
std::unique_ptr<DeviceFile> OpenLoadFile(EFI_HANDLE device);
