#include "sandbox/firmware/protocols.h"

#include <algorithm>
#include <cstring>
#include <list>
#include <tuple>

#include "platform/uefi/device_path.h"
#include "sandbox/firmware/device_paths.h"
#include "sandbox/firmware/events.h"
#include "sandbox/firmware/memory.h"
#include "sandbox/host/fail.h"
#include "sandbox/host/service.h"

namespace sandbox {
namespace {

struct Interface {
  EFI_HANDLE handle;
  EFI_GUID protocol;
  void* pointer;
  uint64_t serial;
  std::vector<EFI_OPEN_PROTOCOL_INFORMATION_ENTRY> opens = {};
};

struct Registration {
  EFI_GUID protocol;
  EFI_EVENT event;
  uint64_t lastSerial = 0;  // Interfaces that were there before the registration count as new, too.
};

// A handle exists for as long as it has an interface.
struct Database {
  std::list<Interface> interfaces;  // In the order of installation.
  std::list<Registration> registrations;
  uint64_t lastSerial = 0;
} database;

uintptr_t lastHandleNumber = 0xA0000000;

bool IsHandle(EFI_HANDLE handle) { return std::ranges::count(database.interfaces, handle, &Interface::handle) != 0; }

Interface* Find(EFI_HANDLE handle, const EFI_GUID& protocol) {
  for (Interface& interface : database.interfaces) {
    if (interface.handle == handle && interface.protocol == protocol) return &interface;
  }
  return nullptr;
}

EFI_STATUS InstallInterface(EFI_HANDLE* handle, const EFI_GUID* protocol, int, const void* pointer) {
  if (!handle || !protocol) return EFI_INVALID_PARAMETER;
  if (*handle && (!IsHandle(*handle) || Find(*handle, *protocol))) return EFI_INVALID_PARAMETER;
  if (!*handle) *handle = reinterpret_cast<EFI_HANDLE>(++lastHandleNumber);
  database.interfaces.push_back({*handle, *protocol, const_cast<void*>(pointer), ++database.lastSerial});

  const NotificationLock lock;
  for (const Registration& registration : database.registrations) {
    if (registration.protocol == *protocol && IsOpenEvent(registration.event)) SignalEvent(registration.event);
  }
  return EFI_SUCCESS;
}

EFI_STATUS UninstallInterface(EFI_HANDLE handle, const EFI_GUID* protocol, const void* pointer) {
  if (!protocol || !IsHandle(handle)) return EFI_INVALID_PARAMETER;
  const Interface* interface = Find(handle, *protocol);
  if (!interface || interface->pointer != pointer) return EFI_NOT_FOUND;
  Uninstall(handle, *protocol);
  return EFI_SUCCESS;
}

EFI_STATUS ReinstallInterface(EFI_HANDLE handle, const EFI_GUID* protocol, const void* before, const void* after) {
  if (!protocol || !IsHandle(handle)) return EFI_INVALID_PARAMETER;
  Interface* old = Find(handle, *protocol);
  if (!old || old->pointer != before) return EFI_NOT_FOUND;
  const NotificationLock lock;
  old->protocol = {};  // Keeps the handle alive meanwhile.
  InstallInterface(&handle, protocol, 0, after);
  Uninstall(handle, {});
  return EFI_SUCCESS;
}

using InterfaceList = std::vector<std::pair<const EFI_GUID*, void*>>;

InterfaceList ReadInterfaceList(__builtin_ms_va_list arguments) {
  InterfaceList list;
  for (auto slot = reinterpret_cast<void* const*>(arguments); slot[0]; slot += 2) {
    list.emplace_back(static_cast<const EFI_GUID*>(slot[0]), slot[1]);
  }
  return list;
}

EFI_STATUS EFIAPI InstallMultiple(EFI_HANDLE* handle, ...) {
  const HostMemory host;
  __builtin_ms_va_list arguments;
  __builtin_ms_va_start(arguments, handle);
  const InterfaceList list = ReadInterfaceList(arguments);
  __builtin_ms_va_end(arguments);
  if (!handle || (*handle && !IsHandle(*handle))) return EFI_INVALID_PARAMETER;
  for (const auto& [protocol, pointer] : list) {
    if (Find(*handle, *protocol)) return EFI_INVALID_PARAMETER;
    auto path = static_cast<const uint8_t*>(pointer);
    if (*protocol == EFI_DEVICE_PATH_PROTOCOL::GUID && FindDevice(*protocol, path) && IsEndNode(path))
      return EFI_ALREADY_STARTED;
  }
  const NotificationLock lock;
  for (const auto& [protocol, pointer] : list) InstallInterface(handle, protocol, 0, pointer);
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI UninstallMultiple(EFI_HANDLE handle, ...) {
  const HostMemory host;
  __builtin_ms_va_list arguments;
  __builtin_ms_va_start(arguments, handle);
  const InterfaceList list = ReadInterfaceList(arguments);
  __builtin_ms_va_end(arguments);
  for (const auto& [protocol, pointer] : list) {
    const Interface* interface = Find(handle, *protocol);
    if (!interface || interface->pointer != pointer) return EFI_INVALID_PARAMETER;
  }
  for (const auto& [protocol, pointer] : list) Uninstall(handle, *protocol);
  return EFI_SUCCESS;
}

EFI_STATUS HandleProtocol(EFI_HANDLE handle, const EFI_GUID* protocol, void** pointer) {
  if (!protocol || !pointer) return EFI_INVALID_PARAMETER;
  const Interface* interface = Find(handle, *protocol);
  if (!interface) return IsHandle(handle) ? EFI_UNSUPPORTED : EFI_INVALID_PARAMETER;
  *pointer = interface->pointer;
  return EFI_SUCCESS;
}

EFI_STATUS OpenProtocol(EFI_HANDLE handle, const EFI_GUID* protocol, void** pointer, EFI_HANDLE agent,
                        EFI_HANDLE controller, uint32_t attributes) {
  void* unused;
  const EFI_STATUS status =
      HandleProtocol(handle, protocol, attributes == EFI_OPEN_PROTOCOL_TEST_PROTOCOL ? &unused : pointer);
  if (status != EFI_SUCCESS || !agent) return status;
  auto& opens = Find(handle, *protocol)->opens;
  for (auto& open : opens) {
    const bool same = open.AgentHandle == agent && open.ControllerHandle == controller && open.Attributes == attributes;
    if (same && (attributes & EFI_OPEN_PROTOCOL_BY_DRIVER)) return EFI_ALREADY_STARTED;
    if (same) {
      ++open.OpenCount;
      return EFI_SUCCESS;
    }
    if ((attributes & EFI_OPEN_PROTOCOL_BY_DRIVER) &&
        (open.Attributes & (EFI_OPEN_PROTOCOL_BY_DRIVER | EFI_OPEN_PROTOCOL_EXCLUSIVE)))
      return EFI_ACCESS_DENIED;
  }
  opens.push_back({agent, controller, attributes, 1});
  return EFI_SUCCESS;
}

EFI_STATUS CloseProtocol(EFI_HANDLE handle, const EFI_GUID* protocol, EFI_HANDLE agent, EFI_HANDLE controller) {
  if (!protocol || !IsHandle(handle) || !IsHandle(agent)) return EFI_INVALID_PARAMETER;
  Interface* interface = Find(handle, *protocol);
  const auto matches = [&](const auto& open) {
    return open.AgentHandle == agent && open.ControllerHandle == controller;
  };
  return interface && std::erase_if(interface->opens, matches) ? EFI_SUCCESS : EFI_NOT_FOUND;
}

EFI_STATUS OpenProtocolInformation(EFI_HANDLE handle, const EFI_GUID* protocol,
                                   EFI_OPEN_PROTOCOL_INFORMATION_ENTRY** entries, size_t* count) {
  const Interface* interface = Find(handle, *protocol);
  if (!interface) return EFI_NOT_FOUND;
  *count = interface->opens.size();
  return GivePoolCopy(interface->opens, entries);
}

EFI_STATUS ProtocolsPerHandle(EFI_HANDLE handle, EFI_GUID*** protocols, size_t* count) {
  if (!protocols || !count || !IsHandle(handle)) return EFI_INVALID_PARAMETER;
  std::vector<EFI_GUID*> found;
  for (Interface& interface : database.interfaces) {
    if (interface.handle == handle) found.push_back(&interface.protocol);
  }
  *count = found.size();
  return GivePoolCopy(found, protocols);
}

EFI_STATUS RegisterProtocolNotify(const EFI_GUID* protocol, EFI_EVENT event, void** key) {
  if (!protocol || !event || !key) return EFI_INVALID_PARAMETER;
  *key = &database.registrations.emplace_back(Registration{*protocol, event});
  return EFI_SUCCESS;
}

const Interface* NextArrival(void* key, bool take) {
  Registration& registration = *static_cast<Registration*>(key);
  for (const Interface& interface : database.interfaces) {
    if (interface.protocol != registration.protocol || interface.serial <= registration.lastSerial) continue;
    if (take) registration.lastSerial = interface.serial;
    return &interface;
  }
  return nullptr;
}

EFI_STATUS Search(EFI_LOCATE_SEARCH_TYPE type, const EFI_GUID* protocol, void* key, std::vector<EFI_HANDLE>& handles) {
  if (type == AllHandles) {
    for (const Interface& interface : database.interfaces) {
      if (!std::ranges::count(handles, interface.handle)) handles.push_back(interface.handle);
    }
  } else if (type == ByProtocol && protocol) {
    handles = HandlesWith(*protocol);
  } else if (type == ByRegisterNotify && key) {
    if (const Interface* interface = NextArrival(key, false)) handles.push_back(interface->handle);
  } else {
    return EFI_INVALID_PARAMETER;
  }
  return handles.empty() ? EFI_NOT_FOUND : EFI_SUCCESS;
}

EFI_STATUS LocateHandle(EFI_LOCATE_SEARCH_TYPE type, const EFI_GUID* protocol, void* key, size_t* size,
                        EFI_HANDLE* buffer) {
  std::vector<EFI_HANDLE> handles;
  EFI_STATUS status = Search(type, protocol, key, handles);
  if (status == EFI_SUCCESS) status = FillBuffer(handles, size, buffer);
  if (status == EFI_SUCCESS && type == ByRegisterNotify) NextArrival(key, true);
  return status;
}

EFI_STATUS LocateHandleBuffer(EFI_LOCATE_SEARCH_TYPE type, const EFI_GUID* protocol, void* key, size_t* count,
                              EFI_HANDLE** buffer) {
  if (!count || !buffer) return EFI_INVALID_PARAMETER;
  *buffer = nullptr;
  std::vector<EFI_HANDLE> handles;
  EFI_STATUS status = Search(type, protocol, key, handles);
  if (status == EFI_SUCCESS) status = GivePoolCopy(handles, buffer);
  if (status == EFI_SUCCESS && type == ByRegisterNotify) NextArrival(key, true);
  *count = status == EFI_SUCCESS ? handles.size() : 0;
  return status;
}

EFI_STATUS LocateProtocol(const EFI_GUID* protocol, void* key, void** pointer) {
  if (!protocol || !pointer) return EFI_INVALID_PARAMETER;
  const auto first = std::ranges::find(database.interfaces, *protocol, &Interface::protocol);
  const Interface* interface = key ? NextArrival(key, true) : first == database.interfaces.end() ? nullptr : &*first;
  *pointer = interface ? interface->pointer : nullptr;
  return interface ? EFI_SUCCESS : EFI_NOT_FOUND;
}

EFI_STATUS LocateDevicePath(const EFI_GUID* protocol, const EFI_DEVICE_PATH_PROTOCOL** path, EFI_HANDLE* device) {
  if (!protocol || !path || !*path || !device) return EFI_INVALID_PARAMETER;
  auto rest = reinterpret_cast<const uint8_t*>(*path);
  const EFI_HANDLE found = FindDevice(*protocol, rest);
  if (!found) return EFI_NOT_FOUND;
  *device = found;
  *path = reinterpret_cast<const EFI_DEVICE_PATH_PROTOCOL*>(rest);
  return EFI_SUCCESS;
}

}  // namespace

void InitProtocols(EFI_BOOT_SERVICES& services) {
  database = {};
  Bind<InstallInterface>(services.InstallProtocolInterface);
  Bind<ReinstallInterface>(services.ReinstallProtocolInterface);
  Bind<UninstallInterface>(services.UninstallProtocolInterface);
  services.InstallMultipleProtocolInterfaces = InstallMultiple;
  services.UninstallMultipleProtocolInterfaces = UninstallMultiple;
  Bind<HandleProtocol>(services.HandleProtocol);
  Bind<OpenProtocol>(services.OpenProtocol);
  Bind<CloseProtocol>(services.CloseProtocol);
  Bind<OpenProtocolInformation>(services.OpenProtocolInformation);
  Bind<ProtocolsPerHandle>(services.ProtocolsPerHandle);
  Bind<RegisterProtocolNotify>(services.RegisterProtocolNotify);
  Bind<LocateHandle>(services.LocateHandle);
  Bind<LocateHandleBuffer>(services.LocateHandleBuffer);
  Bind<LocateProtocol>(services.LocateProtocol);
  Bind<LocateDevicePath>(services.LocateDevicePath);
  // Every device is connected from the start, so there is never a driver left to start.
  BindStatus<EFI_NOT_FOUND>(services.ConnectController);
  BindStatus<EFI_SUCCESS>(services.DisconnectController);
}

EFI_HANDLE Install(EFI_HANDLE handle, const EFI_GUID& protocol, const void* interface) {
  if (InstallInterface(&handle, &protocol, 0, interface) != EFI_SUCCESS) Fail("cannot install on handle %p", handle);
  return handle;
}

void Uninstall(EFI_HANDLE handle, const EFI_GUID& protocol) {
  const Interface* target = Find(handle, protocol);
  database.interfaces.remove_if([target](const Interface& interface) { return &interface == target; });
}

void UninstallHandle(EFI_HANDLE handle) {
  database.interfaces.remove_if([handle](const Interface& interface) { return interface.handle == handle; });
}

void* FindInterface(EFI_HANDLE handle, const EFI_GUID& protocol) {
  const Interface* interface = Find(handle, protocol);
  return interface ? interface->pointer : nullptr;
}

std::vector<EFI_HANDLE> HandlesWith(const EFI_GUID& protocol) {
  std::vector<EFI_HANDLE> handles;
  for (const Interface& interface : database.interfaces) {
    if (interface.protocol == protocol) handles.push_back(interface.handle);
  }
  return handles;
}

size_t InterfaceCount() { return database.interfaces.size(); }

EFI_HANDLE FindDevice(const EFI_GUID& protocol, const uint8_t*& path) {
  const std::span<const uint8_t> wanted = NodesOf(path);
  EFI_HANDLE best = nullptr;
  size_t bestSize = 0;
  for (EFI_HANDLE handle : HandlesWith(protocol)) {
    const void* devicePath = FindInterface(handle, EFI_DEVICE_PATH_PROTOCOL::GUID);
    if (!devicePath) continue;
    const std::span<const uint8_t> nodes = NodesOf(devicePath);
    if (nodes.size() > wanted.size() || !std::ranges::equal(nodes, wanted.first(nodes.size()))) continue;
    if (!best || nodes.size() > bestSize) std::tie(best, bestSize) = std::pair(handle, nodes.size());
  }
  path += bestSize;
  return best;
}

}  // namespace sandbox
