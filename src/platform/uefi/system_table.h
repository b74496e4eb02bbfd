// The system table, which an image receives at its entry.
#pragma once

#include "platform/uefi/boot_services.h"
#include "platform/uefi/runtime_services.h"
#include "platform/uefi/simple_text_input.h"
#include "platform/uefi/simple_text_output.h"

constexpr EFI_GUID EFI_HOB_LIST_GUID = Guid("7739F24C-93D7-11D4-9A3A-0090273FC14D");
constexpr EFI_GUID ACPI_10_TABLE_GUID = Guid("EB9D2D30-2D88-11D3-9A16-0090273FC14D");
constexpr EFI_GUID ACPI_20_TABLE_GUID = Guid("8868E871-E4F1-11D3-BC22-0080C73C8881");
constexpr EFI_GUID SMBIOS_TABLE_GUID = Guid("EB9D2D31-2D88-11D3-9A16-0090273FC14D");

struct EFI_CONFIGURATION_TABLE {
  EFI_GUID VendorGuid;
  void* VendorTable;
};

struct EFI_SYSTEM_TABLE {
  EFI_TABLE_HEADER Hdr;
  const char16_t* FirmwareVendor;
  uint32_t FirmwareRevision;
  EFI_HANDLE ConsoleInHandle;
  EFI_SIMPLE_TEXT_INPUT_PROTOCOL* ConIn;
  EFI_HANDLE ConsoleOutHandle;
  EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* ConOut;
  EFI_HANDLE StandardErrorHandle;
  EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* StdErr;
  EFI_RUNTIME_SERVICES* RuntimeServices;
  EFI_BOOT_SERVICES* BootServices;
  UINTN NumberOfTableEntries;
  EFI_CONFIGURATION_TABLE* ConfigurationTable;
};
static_assert(sizeof(EFI_SYSTEM_TABLE) == 120);
