// Logs the BGRT as an operating system finds it, and the access level that the password prompt published.
#include <cstring>

#include "engine/support/hex.h"
#include "engine/support/nvram.h"
#include "engine/support/print.h"
#include "engine/support/system_tables.h"
#include "platform/module_entry.h"
#include "platform/uefi/acpi_table.h"

namespace {

constexpr EFI_GUID ACPI_20_TABLE = Guid("8868E871-E4F1-11D3-BC22-0080C73C8881");
constexpr EFI_GUID SYSTEM_ACCESS = Guid("E770BB69-BCB4-4D04-9E97-23FF9456FEAC");
constexpr size_t RSDP_XSDT_ADDRESS = 24;
// The 36-byte table header, a two-byte version, a status byte and a type byte come before the
// address: 36 + 2 + 1 + 1 = 40.
constexpr size_t BGRT_IMAGE_ADDRESS = 40;
constexpr size_t BMP_HEADER_SIZE = 54;

// Copies the pointer out byte by byte because it may be unaligned: the XSDT's entries start at
// offset 36, which is no multiple of 8.
const uint8_t* PointerAt(const uint8_t* bytes) {
  const uint8_t* pointer;
  std::memcpy(&pointer, bytes, sizeof pointer);
  return pointer;
}

size_t LengthOf(const uint8_t* table) { return reinterpret_cast<const EFI_ACPI_DESCRIPTION_HEADER*>(table)->Length; }

}  // namespace

EFI_STATUS EFIAPI ModuleEntryPoint(EFI_HANDLE, EFI_SYSTEM_TABLE*) {
  const auto* rsdp = static_cast<const uint8_t*>(GetEfiConfigurationTable(ACPI_20_TABLE));
  const uint8_t* xsdt = PointerAt(rsdp + RSDP_XSDT_ADDRESS);
  // The table's length includes its header, so a length of 60 gives three entries, at 36, 44 and
  // 52.
  for (size_t at = sizeof(EFI_ACPI_DESCRIPTION_HEADER); at < LengthOf(xsdt); at += sizeof(uint64_t)) {
    const uint8_t* table = PointerAt(xsdt + at);
    if (std::memcmp(table, "BGRT", 4) != 0) continue;
    DebugPrint("report: BGRT %s\n", BytesToConfigHex({table, LengthOf(table)}));
    DebugPrint("report: BMP %s\n", BytesToConfigHex({PointerAt(table + BGRT_IMAGE_ADDRESS), BMP_HEADER_SIZE}));
  }
  const auto access = ReadNvramValue<uint8_t>(u"SystemAccess", SYSTEM_ACCESS);
  // A missing variable is logged as -1, which no uint8_t value can be mistaken for.
  DebugPrint("report: SystemAccess %d\n", access ? *access : -1);
  return EFI_SUCCESS;
}
