// The database of handles and protocols.
#pragma once

#include <vector>

#include "platform/uefi/system_table.h"

namespace sandbox {

void InitProtocols(EFI_BOOT_SERVICES& services);

EFI_HANDLE Install(EFI_HANDLE handle, const EFI_GUID& protocol, const void* interface);  // Null: on a new handle.
void Uninstall(EFI_HANDLE handle, const EFI_GUID& protocol);
void UninstallHandle(EFI_HANDLE handle);
void* FindInterface(EFI_HANDLE handle, const EFI_GUID& protocol);
std::vector<EFI_HANDLE> HandlesWith(const EFI_GUID& protocol);
size_t InterfaceCount();

// The handle with the protocol whose device path is the longest start of `path`, which is moved past that.
EFI_HANDLE FindDevice(const EFI_GUID& protocol, const uint8_t*& path);

}  // namespace sandbox
