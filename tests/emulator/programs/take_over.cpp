// Does what an operating system does: ends boot services, wipes the board's code, and goes on using the runtime
// services.
#include <cstring>
#include <vector>

#include "engine/support/nvram.h"
#include "platform/firmware.h"
#include "platform/module_entry.h"
#include "platform/uefi/loaded_image.h"

EFI_STATUS EFIAPI ModuleEntryPoint(EFI_HANDLE image, EFI_SYSTEM_TABLE* system) {
  const EFI_LOADED_IMAGE_PROTOCOL self = *HandleProtocol<EFI_LOADED_IMAGE_PROTOCOL>(image);
  std::vector<uint8_t> map(16 * EFI_PAGE_SIZE);
  UINTN size, key, stride;
  uint32_t version;
  do {
    size = map.size();
    BootServices()->GetMemoryMap(&size, reinterpret_cast<EFI_MEMORY_DESCRIPTOR*>(map.data()), &key, &stride, &version);
  } while (IsError(BootServices()->ExitBootServices(image, key)));

  // The board is an application, so its code is among the loaders'.
  constexpr uint8_t BREAKPOINT = 0xCC;
  for (size_t offset = 0; offset < size; offset += stride) {
    const auto range = ReadAt<EFI_MEMORY_DESCRIPTOR>(map, offset);
    if (range.Type != EfiLoaderCode) continue;
    for (uint64_t page = 0; page < range.NumberOfPages; ++page) {
      auto* start = reinterpret_cast<uint8_t*>(range.PhysicalStart + page * EFI_PAGE_SIZE);
      if (static_cast<uint64_t>(start - static_cast<const uint8_t*>(self.ImageBase)) >= self.ImageSize) {
        std::memset(start, BREAKPOINT, EFI_PAGE_SIZE);
      }
    }
  }

  system->RuntimeServices->SetVariable(u"WrittenAtRuntime", &BoardVariableGuid, VARIABLE_NV_BS_RT, 3, "yes");
  for (;;) system->RuntimeServices->ResetSystem(EfiResetShutdown, EFI_SUCCESS, 0, nullptr);
}
