// The HII services, and the store of package lists that they share.
#pragma once

#include <list>
#include <map>
#include <string>

#include "platform/uefi/hii_database.h"
#include "sandbox/bytes.h"

namespace sandbox {

struct StringTable {
  std::string languages;  // The primary one, then any secondary ones, separated by semicolons.
  std::map<EFI_STRING_ID, std::u16string> strings = {};  // a change of a table made before must go through Changed
  EFI_STRING_ID lastId = 0;
  mutable Bytes package = {};  // as last made, until the table changes
};

struct PackageList {
  EFI_GUID guid;
  EFI_HII_HANDLE handle;
  EFI_HANDLE driver;
  std::vector<Bytes> packages = {};  // All but the strings.
  std::vector<StringTable> stringTables = {};
};

void InstallHiiDatabase();
void InstallHiiString();
void InstallHiiFontAndImage();
void InstallHiiConfigRouting();

std::list<PackageList>& PackageLists();
PackageList* FindPackageList(EFI_HII_HANDLE handle);
EFI_STATUS NewPackageList(const void* list, EFI_HANDLE driver, EFI_HII_HANDLE* handle);
EFI_STATUS RemovePackageList(EFI_HII_HANDLE handle);
EFI_STATUS UpdatePackageList(EFI_HII_HANDLE handle, const void* update);
// The next new package list gets this handle, unless a list still has it.
void ReuseHiiHandle(EFI_HII_HANDLE handle);
size_t LanguageQueries();

uint8_t PackageType(std::span<const uint8_t> package);
Bytes MakePackage(uint8_t type, std::span<const uint8_t> body);
Bytes MakePackageList(const EFI_GUID& guid, const std::vector<Bytes>& packages);
StringTable ParseStringPackage(std::span<const uint8_t> package);
Bytes MakeStringPackage(const StringTable& table);
// The same, kept in the table until it changes.
const Bytes& StringPackageOf(const StringTable& table);
StringTable& Changed(StringTable& table);

}  // namespace sandbox
