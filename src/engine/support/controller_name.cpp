#include "engine/support/controller_name.h"

#include "engine/support/device_paths.h"
#include "platform/firmware.h"
#include "platform/pool.h"
#include "platform/uefi/block_io.h"
#include "platform/uefi/component_name.h"

namespace {

struct NameSource {
  EFI_GUID protocol;
  const char* language;
};
constexpr NameSource NAME_SOURCES[] = {
    {EFI_COMPONENT_NAME2_PROTOCOL::GUID, "en-US"},
    {EFI_COMPONENT_NAME2_PROTOCOL::GUID, "en"},
    {EFI_COMPONENT_NAME_PROTOCOL_GUID, "eng"},
};

struct AgentsAnswer {
  std::optional<std::u16string> name;
  bool childFound = false;
};

std::optional<std::u16string> AskAgent(EFI_HANDLE agent, EFI_HANDLE controller, EFI_HANDLE child) {
  for (const NameSource& source : NAME_SOURCES) {
    auto* names = HandleProtocol<EFI_COMPONENT_NAME2_PROTOCOL>(agent, source.protocol);
    const char16_t* name = nullptr;
    if (names && !IsError(names->GetControllerName(names, controller, child, source.language, &name)) && name)
      return name;
  }
  return std::nullopt;
}

// The drivers that manage the controller through this protocol, or that made the child from it.
std::vector<EFI_HANDLE> FindAgents(EFI_HANDLE controller, const EFI_GUID& protocol, EFI_HANDLE child) {
  EFI_OPEN_PROTOCOL_INFORMATION_ENTRY* entries = nullptr;
  UINTN count = 0;
  if (IsError(BootServices()->OpenProtocolInformation(controller, &protocol, &entries, &count))) return {};
  const PoolPtr<void> owner(entries);
  std::vector<EFI_HANDLE> agents;
  for (const auto& entry : std::span(entries, count)) {
    const bool madeChild =
        (entry.Attributes & EFI_OPEN_PROTOCOL_BY_CHILD_CONTROLLER) && entry.ControllerHandle == child;
    if (child ? madeChild : entry.Attributes & EFI_OPEN_PROTOCOL_BY_DRIVER) agents.push_back(entry.AgentHandle);
  }
  return agents;
}

AgentsAnswer GetControllerNameFromAgents(EFI_HANDLE controller, EFI_HANDLE child) {
  AgentsAnswer answer;
  EFI_GUID** protocols = nullptr;
  UINTN count = 0;
  if (IsError(BootServices()->ProtocolsPerHandle(controller, &protocols, &count))) return answer;
  const PoolPtr<void> owner(protocols);
  for (const EFI_GUID* protocol : std::span(protocols, count)) {
    // Its users are file-system drivers, which name the file system and not the device.
    if (*protocol == EFI_DISK_IO_PROTOCOL::GUID) continue;
    for (const EFI_HANDLE agent : FindAgents(controller, *protocol, child)) {
      answer = {AskAgent(agent, controller, child), child != nullptr};
      if (answer.name) return answer;
    }
  }
  return answer;
}

}  // namespace

std::optional<std::u16string> GetDeviceControllerName(EFI_HANDLE handle) {
  if (auto name = GetControllerNameFromAgents(handle, nullptr).name) return name;
  auto nodes = DevicePathNodes(HandleProtocol<EFI_DEVICE_PATH_PROTOCOL>(handle));
  while (nodes.size() > 1) {
    nodes.pop_back();
    DevicePath parentPath;
    for (const auto* node : nodes) parentPath.Append(*node);
    const EFI_DEVICE_PATH_PROTOCOL* remaining = parentPath;
    EFI_HANDLE parent = nullptr;
    if (IsError(BootServices()->LocateDevicePath(&EFI_DEVICE_PATH_PROTOCOL::GUID, &remaining, &parent))) continue;
    if (auto answer = GetControllerNameFromAgents(parent, handle); answer.childFound) return answer.name;
  }
  return std::nullopt;
}
