// The firmware volume from which the driver is loaded.
#pragma once

#include "platform/uefi/base.h"
#include "sandbox/bytes.h"

namespace sandbox {

void LoadBuiltVolume();
EFI_GUID DriverFileName();
void AddVolumeSection(const EFI_GUID& file, uint8_t type, std::span<const uint8_t> data);
void RemoveVolumeSections(const EFI_GUID& file, uint8_t type);

EFI_HANDLE InstallVolume();

}  // namespace sandbox
