#include "sandbox/firmware/acpi.h"

#include <map>
#include <numeric>

#include "sandbox/firmware/protocols.h"
#include "sandbox/firmware/system.h"
#include "sandbox/host/service.h"

namespace sandbox {
namespace {

struct AcpiTableProtocol {
  static constexpr EFI_GUID GUID = Guid("FFE06BDD-6107-46A6-7BB2-5A9C7EC5275C");
  EFI_STATUS(EFIAPI* Install)(void* self, const void* table, UINTN size, UINTN* key);
  EFI_STATUS(EFIAPI* Uninstall)(void* self, UINTN key);
};

struct [[gnu::packed]] TableHeader {
  char signature[4] = {'X', 'S', 'D', 'T'};
  uint32_t length;
  uint8_t revision = 1, checksum = 0;
  char maker[26] = "SANDBXSANDBOX ";
};

struct [[gnu::packed]] RootPointer {
  char signature[8] = {'R', 'S', 'D', ' ', 'P', 'T', 'R', ' '};
  uint8_t checksum = 0;
  char maker[6] = {'S', 'A', 'N', 'D', 'B', 'X'};
  uint8_t revision = 2;
  uint32_t shortRoot = 0, length = 36;
  uint64_t root;
  uint8_t extendedChecksum = 0, reserved[3] = {};
};

AcpiTableProtocol protocol;
RootPointer rootPointer;
Bytes root;
std::map<size_t, Bytes> tables;
size_t lastKey;

uint8_t Checksum(std::span<const uint8_t> bytes) {
  return static_cast<uint8_t>(-std::accumulate(bytes.begin(), bytes.end(), 0));
}

void Seal(Bytes& table) { table[offsetof(TableHeader, checksum)] += Checksum(table); }

void RebuildRoot() {
  root.clear();
  Append(root,
         BytesOf(TableHeader{.length = static_cast<uint32_t>(sizeof(TableHeader) + tables.size() * sizeof(void*))}));
  for (const auto& [key, table] : tables) Append(root, BytesOf(table.data()));
  Seal(root);
  rootPointer = {.root = reinterpret_cast<uintptr_t>(root.data())};
  rootPointer.checksum = Checksum(BytesAt(&rootPointer, offsetof(RootPointer, length)));
  rootPointer.extendedChecksum = Checksum(BytesOf(rootPointer));
}

EFI_STATUS InstallTable(const void* table, size_t size, size_t* key) {
  if (!table || !key || size < sizeof(TableHeader) || Load<TableHeader>(table).length != size) {
    return EFI_INVALID_PARAMETER;
  }
  Bytes& copy = tables[*key = ++lastKey];
  Append(copy, BytesAt(table, size));
  Seal(copy);
  RebuildRoot();
  return EFI_SUCCESS;
}

EFI_STATUS UninstallTable(size_t key) {
  if (!tables.erase(key)) return EFI_NOT_FOUND;
  RebuildRoot();
  return EFI_SUCCESS;
}

}  // namespace

void InstallAcpi() {
  tables.clear();
  RebuildRoot();
  TheSystemTable().BootServices->InstallConfigurationTable(&ACPI_20_TABLE_GUID, &rootPointer);
  BindWithoutSelf<InstallTable>(protocol.Install);
  BindWithoutSelf<UninstallTable>(protocol.Uninstall);
  Install(nullptr, protocol.GUID, &protocol);
}

std::vector<Bytes> InstalledAcpiTables() {
  std::vector<Bytes> all;
  for (const auto& [key, table] : tables) all.push_back(table);
  return all;
}

}  // namespace sandbox
