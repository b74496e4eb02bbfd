// Loading and starting images. A program is a host function, and its file only names it.
#pragma once

#include "platform/uefi/boot_services.h"
#include "sandbox/machine.h"

namespace sandbox {

void InitImages(EFI_BOOT_SERVICES& services);

Bytes RegisterProgram(std::string_view name, std::function<EFI_STATUS(const Launch&)> main);
void ForgetPrograms();
const std::vector<std::string>& ProgramsStarted();

// A handle with the loaded-image protocol, as if the file at `filePath` had been loaded from `device`.
EFI_HANDLE AddImageHandle(EFI_HANDLE device, Bytes filePath);

}  // namespace sandbox
