// Publishes ACPI tables to the operating system.
#pragma once

#include "platform/uefi/base.h"

struct EFI_ACPI_DESCRIPTION_HEADER {
  char Signature[4];
  uint32_t Length;
  uint8_t Revision;
  uint8_t Checksum;
  char OemId[6];
  char OemTableId[8];
  uint32_t OemRevision;
  char CreatorId[4];
  uint32_t CreatorRevision;
};
static_assert(sizeof(EFI_ACPI_DESCRIPTION_HEADER) == 36);

// Lists the installed tables. The members after GetAcpiTable are not used here.
struct EFI_ACPI_SDT_PROTOCOL {
  static constexpr EFI_GUID GUID = Guid("EB97088E-CFDF-49C6-BE4B-D906A5B20E86");

  uint32_t AcpiVersion;
  EFI_STATUS(EFIAPI* GetAcpiTable)(UINTN index, EFI_ACPI_DESCRIPTION_HEADER** table, uint32_t* version, UINTN* key);
};

struct EFI_ACPI_TABLE_PROTOCOL {
  static constexpr EFI_GUID GUID = Guid("FFE06BDD-6107-46A6-7BB2-5A9C7EC5275C");

  // Installs a copy of the table.
  EFI_STATUS(EFIAPI* InstallAcpiTable)(EFI_ACPI_TABLE_PROTOCOL* self, const void* table, UINTN size, UINTN* key);
  EFI_STATUS(EFIAPI* UninstallAcpiTable)(EFI_ACPI_TABLE_PROTOCOL* self, UINTN key);
};
