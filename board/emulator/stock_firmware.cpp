#include "board/emulator/stock_firmware.h"

#include "board/boot_options.h"
#include "engine/support/device_paths.h"
#include "engine/support/load_option.h"
#include "engine/support/nvram.h"
#include "engine/support/print.h"
#include "platform/firmware.h"
#include "platform/uefi/acpi_table.h"
#include "platform/uefi/loaded_image.h"
#include "platform/uefi/simple_file_system.h"

namespace board {
namespace {

PoolBuffer ReadGlobal(const std::u16string& name) { return GetVariableAlloc(name.c_str(), EFI_GLOBAL_VARIABLE); }

bool IsStockMenu(uint16_t number) {
  const PoolBuffer value = ReadGlobal(Format(u"Boot%04X", number));
  const auto option = ParseLoadOption(value);
  if (!option || (option->attributes & LOAD_OPTION_HIDDEN) == 0) return false;
  const auto* path = reinterpret_cast<const EFI_DEVICE_PATH_PROTOCOL*>(option->filePaths.data());
  return FindDevicePathNode(path, MEDIA_DEVICE_PATH, MEDIA_PIWG_FW_FILE_DP) != nullptr;
}

void RemoveHotKeysOf(uint16_t option) {
  for (const uint16_t number : OptionNumbers(u"Key")) {
    const std::u16string name = Format(u"Key%04X", number);
    const auto key = ParseKeyOption(ReadGlobal(name));
    if (key && key->optionNumber == option) DeleteNvram(name.c_str(), EFI_GLOBAL_VARIABLE);
  }
}

// The stock firmware has published its own logo, and an operating system takes the first that it finds.
void RemoveStockLogoTable() {
  const auto* tables = LocateProtocol<EFI_ACPI_SDT_PROTOCOL>();
  auto* acpi = LocateProtocol<EFI_ACPI_TABLE_PROTOCOL>();
  if (!tables || !acpi) return;
  EFI_ACPI_DESCRIPTION_HEADER* table;
  uint32_t version;
  for (UINTN index = 0, key; !IsError(tables->GetAcpiTable(index, &table, &version, &key)); ++index) {
    if (std::string_view(table->Signature, sizeof table->Signature) != "BGRT") continue;
    acpi->UninstallAcpiTable(acpi, key);
    return;
  }
}

}  // namespace

void ConnectAllControllers() {
  for (const EFI_HANDLE handle : LocateAllHandles()) BootServices()->ConnectController(handle, nullptr, nullptr, true);
}

void RemoveStockLeftovers() {
  RemoveStockLogoTable();
  for (const uint16_t number : OptionNumbers(u"Boot")) {
    if (!IsStockMenu(number)) continue;
    RemoveHotKeysOf(number);
    RemoveBootOption(number);
  }

  const EFI_HANDLE loader = HandleProtocol<EFI_LOADED_IMAGE_PROTOCOL>(ImageHandle())->DeviceHandle;
  if (auto* files = HandleProtocol<EFI_SIMPLE_FILE_SYSTEM_PROTOCOL>(loader)) UninstallProtocol(loader, files);
}

}  // namespace board
