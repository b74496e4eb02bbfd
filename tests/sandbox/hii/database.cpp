#include <algorithm>
#include <cstring>
#include <span>
#include <utility>
#include <vector>

#include "sandbox/firmware/device_paths.h"
#include "sandbox/firmware/memory.h"
#include "sandbox/firmware/protocols.h"
#include "sandbox/hii/hii.h"
#include "sandbox/host/fail.h"
#include "sandbox/host/service.h"

namespace sandbox {
namespace {

struct Listener {
  uint8_t packageType;
  EFI_HII_DATABASE_NOTIFY notify;
  size_t notifyType;
};

std::list<PackageList> lists;
std::list<Listener> listeners;
uintptr_t lastHandleNumber = 0xB0000000;
EFI_HII_HANDLE reusedHandle = nullptr;
EFI_HII_DATABASE_PROTOCOL protocol;

void Notify(const PackageList& list, std::span<const uint8_t> package, size_t notifyType) {
  const uint8_t type = PackageType(package);
  for (const Listener& listener : std::list(listeners)) {
    if (listener.packageType != type || listener.notifyType != notifyType) continue;
    CallOut(listener.notify, type, nullptr, reinterpret_cast<const EFI_HII_PACKAGE_HEADER*>(package.data()),
            list.handle, notifyType);
  }
}

std::vector<Bytes> SplitPackages(const void* list) {
  const auto bytes = BytesAt(list, Load<EFI_HII_PACKAGE_LIST_HEADER>(list).PackageLength);
  std::vector<Bytes> packages;
  for (size_t at = sizeof(EFI_HII_PACKAGE_LIST_HEADER);;) {
    const size_t left = bytes.size() - std::min(at, bytes.size());
    if (left < sizeof(EFI_HII_PACKAGE_HEADER)) Fail("a package list has no end package");
    const auto header = Load<EFI_HII_PACKAGE_HEADER>(&bytes[at]);
    if (header.Type == EFI_HII_PACKAGE_END) return packages;
    if (header.Length < sizeof header || header.Length > left) Fail("a package has a wrong length");
    packages.emplace_back(&bytes[at], &bytes[at] + header.Length);
    at += header.Length;
  }
}

using PackageSpans = std::vector<std::span<const uint8_t>>;

// Forms come before strings, as the stock firmware exports them.
PackageSpans ExportOrder(const PackageList& list) {
  PackageSpans packages(list.packages.begin(), list.packages.end());
  for (const StringTable& table : list.stringTables) packages.emplace_back(StringPackageOf(table));
  std::ranges::stable_sort(packages, {}, [](std::span<const uint8_t> package) { return PackageType(package); });
  return packages;
}

size_t PackageListSize(const PackageSpans& packages) {
  size_t size = sizeof(EFI_HII_PACKAGE_LIST_HEADER) + sizeof(EFI_HII_PACKAGE_HEADER);
  for (const std::span<const uint8_t> package : packages) size += package.size();
  return size;
}

// Writes the list at `to`, which has room for it, and returns its size.
size_t WritePackageList(uint8_t* to, const EFI_GUID& guid, const PackageSpans& packages) {
  const size_t size = PackageListSize(packages);
  const auto put = [&to](std::span<const uint8_t> bytes) {
    if (!bytes.empty()) to = static_cast<uint8_t*>(std::memcpy(to, bytes.data(), bytes.size())) + bytes.size();
  };
  put(BytesOf(EFI_HII_PACKAGE_LIST_HEADER{guid, static_cast<uint32_t>(size)}));
  for (const std::span<const uint8_t> package : packages) put(package);
  put(BytesOf(EFI_HII_PACKAGE_HEADER{sizeof(EFI_HII_PACKAGE_HEADER), EFI_HII_PACKAGE_END}));
  return size;
}

void AppendPackageList(Bytes& to, const EFI_GUID& guid, const PackageSpans& packages) {
  const size_t start = to.size();
  to.resize(start + PackageListSize(packages));
  WritePackageList(to.data() + start, guid, packages);
}

std::vector<Bytes> AllPackages(const PackageList& list) {
  std::vector<Bytes> packages = list.packages;
  for (const StringTable& table : list.stringTables) packages.push_back(MakeStringPackage(table));
  std::ranges::stable_sort(packages, {}, [](const Bytes& package) { return PackageType(package); });
  return packages;
}

void AddPackages(PackageList& list, const std::vector<Bytes>& packages, size_t notifyType) {
  for (const Bytes& package : packages) {
    if (PackageType(package) == EFI_HII_PACKAGE_STRINGS) {
      list.stringTables.push_back(ParseStringPackage(package));
    } else {
      list.packages.push_back(package);
    }
    Notify(list, package, notifyType);
  }
}

void RemovePackages(PackageList& list, uint8_t type) {
  const auto matches = [type](const Bytes& it) { return type == EFI_HII_PACKAGE_TYPE_ALL || PackageType(it) == type; };
  for (const Bytes& package : AllPackages(list)) {
    if (matches(package)) Notify(list, package, EFI_HII_DATABASE_NOTIFY_REMOVE_PACK);
  }
  std::erase_if(list.packages, matches);
  if (type == EFI_HII_PACKAGE_STRINGS) list.stringTables.clear();
}

bool HasPackage(const PackageList& list, uint8_t type) {
  if (type == EFI_HII_PACKAGE_TYPE_ALL) return true;
  if (type == EFI_HII_PACKAGE_STRINGS) return !list.stringTables.empty();
  return std::ranges::any_of(list.packages, [type](const Bytes& package) { return PackageType(package) == type; });
}

EFI_STATUS ListPackageLists(uint8_t type, const EFI_GUID*, size_t* size, EFI_HII_HANDLE* buffer) {
  if (!size || (*size && !buffer)) return EFI_INVALID_PARAMETER;
  std::vector<EFI_HII_HANDLE> handles;
  for (const PackageList& list : lists) {
    if (HasPackage(list, type)) handles.push_back(list.handle);
  }
  return handles.empty() ? EFI_NOT_FOUND : FillBuffer(handles, size, buffer);
}

EFI_STATUS ExportPackageLists(EFI_HII_HANDLE handle, size_t* size, void* buffer) {
  if (!size || (*size && !buffer)) return EFI_INVALID_PARAMETER;
  if (handle && !FindPackageList(handle)) return EFI_NOT_FOUND;
  std::vector<std::pair<const PackageList*, PackageSpans>> exports;
  size_t needed = 0;
  for (const PackageList& list : lists) {
    if (handle && list.handle != handle) continue;
    exports.emplace_back(&list, ExportOrder(list));
    needed += PackageListSize(exports.back().second);
  }
  // Asked for the size, the database gives it without copying anything, as the firmware's does.
  if (needed > *size) {
    *size = needed;
    return EFI_BUFFER_TOO_SMALL;
  }
  // Straight into the caller's buffer, as the firmware copies.
  const std::span exported(static_cast<uint8_t*>(buffer), needed);
  size_t at = 0;
  for (const auto& [list, packages] : exports) at += WritePackageList(exported.data() + at, list->guid, packages);
  // Only once all is copied: a listener may change strings, and with them the packages that the spans point into.
  at = 0;
  for (const auto& [list, packages] : exports) {
    at += sizeof(EFI_HII_PACKAGE_LIST_HEADER);
    for (const std::span<const uint8_t> package : packages) {
      Notify(*list, std::span(exported).subspan(at, package.size()), EFI_HII_DATABASE_NOTIFY_EXPORT_PACK);
      at += package.size();
    }
    at += sizeof(EFI_HII_PACKAGE_HEADER);
  }
  *size = needed;
  return EFI_SUCCESS;
}

EFI_STATUS RegisterPackageNotify(uint8_t type, const EFI_GUID*, EFI_HII_DATABASE_NOTIFY notify, size_t notifyType,
                                 EFI_HANDLE* registration) {
  if (!registration) return EFI_INVALID_PARAMETER;
  *registration = &listeners.emplace_back(Listener{type, notify, notifyType});
  return EFI_SUCCESS;
}

EFI_STATUS UnregisterPackageNotify(EFI_HANDLE registration) {
  const auto removed = listeners.remove_if([&](const Listener& listener) { return &listener == registration; });
  return removed ? EFI_SUCCESS : EFI_NOT_FOUND;
}

EFI_STATUS GetPackageListHandle(EFI_HII_HANDLE handle, EFI_HANDLE* driver) {
  const PackageList* list = FindPackageList(handle);
  if (!list || !driver) return EFI_INVALID_PARAMETER;
  *driver = list->driver;
  return EFI_SUCCESS;
}

}  // namespace

void InstallHiiDatabase() {
  lists.clear();
  listeners.clear();
  reusedHandle = nullptr;
  BindWithoutSelf<NewPackageList>(protocol.NewPackageList);
  BindWithoutSelf<RemovePackageList>(protocol.RemovePackageList);
  BindWithoutSelf<UpdatePackageList>(protocol.UpdatePackageList);
  BindWithoutSelf<ListPackageLists>(protocol.ListPackageLists);
  BindWithoutSelf<ExportPackageLists>(protocol.ExportPackageLists);
  BindWithoutSelf<RegisterPackageNotify>(protocol.RegisterPackageNotify);
  BindWithoutSelf<UnregisterPackageNotify>(protocol.UnregisterPackageNotify);
  BindWithoutSelf<GetPackageListHandle>(protocol.GetPackageListHandle);
  Install(nullptr, protocol.GUID, &protocol);
}

std::list<PackageList>& PackageLists() { return lists; }

void ReuseHiiHandle(EFI_HII_HANDLE handle) { reusedHandle = handle; }

PackageList* FindPackageList(EFI_HII_HANDLE handle) {
  const auto list = std::ranges::find(lists, handle, &PackageList::handle);
  return list == lists.end() ? nullptr : &*list;
}

EFI_STATUS NewPackageList(const void* bytes, EFI_HANDLE driver, EFI_HII_HANDLE* handle) {
  if (!bytes || !handle) return EFI_INVALID_PARAMETER;
  const auto guid = Load<EFI_GUID>(bytes);
  for (const PackageList& list : lists) {
    if (list.guid == guid && list.driver == driver) return EFI_INVALID_PARAMETER;
  }
  std::vector<Bytes> packages = SplitPackages(bytes);
  if (const void* path = FindInterface(driver, EFI_DEVICE_PATH_PROTOCOL::GUID)) {
    packages.push_back(MakePackage(EFI_HII_PACKAGE_DEVICE_PATH, MakePath({NodesOf(path)})));
  }
  EFI_HII_HANDLE given = std::exchange(reusedHandle, nullptr);
  if (!given || FindPackageList(given)) given = reinterpret_cast<void*>(++lastHandleNumber);
  PackageList& list = lists.emplace_back(PackageList{guid, given, driver});
  AddPackages(list, packages, EFI_HII_DATABASE_NOTIFY_NEW_PACK);
  *handle = list.handle;
  return EFI_SUCCESS;
}

EFI_STATUS RemovePackageList(EFI_HII_HANDLE handle) {
  PackageList* list = FindPackageList(handle);
  if (!list) return EFI_NOT_FOUND;
  RemovePackages(*list, EFI_HII_PACKAGE_TYPE_ALL);
  lists.remove_if([handle](const PackageList& it) { return it.handle == handle; });
  return EFI_SUCCESS;
}

EFI_STATUS UpdatePackageList(EFI_HII_HANDLE handle, const void* update) {
  if (!update) return EFI_INVALID_PARAMETER;
  PackageList* list = FindPackageList(handle);
  if (!list) return EFI_NOT_FOUND;
  const std::vector<Bytes> packages = SplitPackages(update);
  for (const Bytes& package : packages) RemovePackages(*list, PackageType(package));
  AddPackages(*list, packages, EFI_HII_DATABASE_NOTIFY_ADD_PACK);
  return EFI_SUCCESS;
}

uint8_t PackageType(std::span<const uint8_t> package) { return Load<EFI_HII_PACKAGE_HEADER>(package.data()).Type; }

Bytes MakePackage(uint8_t type, std::span<const uint8_t> body) {
  Bytes package;
  Append(package, BytesOf(EFI_HII_PACKAGE_HEADER{static_cast<uint32_t>(sizeof(uint32_t) + body.size()), type}));
  Append(package, body);
  return package;
}

Bytes MakePackageList(const EFI_GUID& guid, const std::vector<Bytes>& packages) {
  Bytes list;
  AppendPackageList(list, guid, PackageSpans(packages.begin(), packages.end()));
  return list;
}

}  // namespace sandbox
