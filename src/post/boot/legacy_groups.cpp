#include "post/boot/legacy_groups.h"

#include <algorithm>

#include "engine/support/device_paths.h"
#include "engine/support/events.h"
#include "engine/support/nvram.h"
#include "engine/variables/variable_cache.h"
#include "post/boot/boot_manager.h"
#include "post/boot/legacy_names.h"
#include "post/layer_functions.h"

namespace {

using Node = EFI_DEVICE_PATH_PROTOCOL;
using Group = LegacyDevOrderGroup;

std::optional<uint16_t> selectedOption;

PoolBuffer ReadLegacyDevOrder(uint32_t* attributes = nullptr) {
  return GetVariableAlloc(u"LegacyDevOrder", LegacyDevOrderGuid, attributes);
}

bool IsDisabled(uint16_t entry) { return (entry & BBS_DISABLED_DEVICE) == BBS_DISABLED_DEVICE; }

// Takes the first path off a list of them; empty when no well-formed one is left.
ByteSpan TakeDevicePath(ByteSpan& paths) {
  if (!IsWellFormedDevicePath(paths)) return {};
  const ByteSpan path = paths.first(DPLength(reinterpret_cast<const Node*>(paths.data())));
  paths = paths.subspan(path.size());
  return path;
}

const Node* GetEntryPath(const BbsInfo& info, uint16_t entry) {
  const BBS_TABLE* device = info.Entry(entry & BBS_INDEX_MASK);
  return device ? GetBbsEntryPath(*device) : nullptr;
}

// An option may carry the path of its group's first device behind its own, to tell groups of one type apart.
bool BbsOptionMatchesGroup(const BootOption& option, const Group& group, const BbsInfo& info) {
  if (group.entries.empty() || group.deviceType != option.BbsType()) return false;
  ByteSpan paths = option.devicePath;
  TakeDevicePath(paths);
  const ByteSpan wanted = TakeDevicePath(paths);
  const Node* path = GetEntryPath(info, group.entries.front());
  return wanted.empty() || !path || std::ranges::equal(wanted, DevicePathBytes(path)) || path->Type == group.deviceType;
}

// A device that cannot be told by its path stays disabled.
bool IsDeviceInDisabledDevs(const Node* path) {
  if (!path) return true;
  const PoolBuffer disabled = GetVariableAlloc(u"DisabledDevs", DisabledDevsGuid);
  ByteSpan rest = disabled;
  for (ByteSpan listed = TakeDevicePath(rest); !listed.empty(); listed = TakeDevicePath(rest)) {
    if (std::ranges::equal(listed, DevicePathBytes(path))) return true;
  }
  return false;
}

// BBS indexes move when drives come and go, so an entry stays disabled only while it is the device the user meant.
void TidyGroup(Group& group, const BbsInfo& info) {
  for (uint16_t& entry : group.entries) {
    if (!IsDisabled(entry)) continue;
    if (group.deviceType == BBS_EMBEDDED_NETWORK || !IsDeviceInDisabledDevs(GetEntryPath(info, entry))) {
      entry &= BBS_INDEX_MASK;
    }
  }
  for (auto slot = group.entries.begin(); slot != group.entries.end(); ++slot) {
    const auto enabled = std::find_if_not(slot, group.entries.end(), IsDisabled);
    if (enabled == group.entries.end()) break;
    std::iter_swap(slot, enabled);
  }
}

void AttachGroup(BootOption& option, const Group& group, size_t offset, const BbsInfo& info) {
  option.groupOffset = offset;
  option.devices.clear();
  for (const uint16_t entry : group.entries) {
    const uint16_t index = entry & BBS_INDEX_MASK;
    option.devices.push_back({index, GetLegacyDeviceName(info, index)});
  }
}

// The number of groups kept; nothing, and nothing written, when the search for a group runs into a malformed one.
std::optional<uint16_t> RegroupLegacyDevices(const BbsInfo& info) {
  uint32_t attributes = 0;
  const PoolBuffer stored = ReadLegacyDevOrder(&attributes);
  const std::vector<uint16_t> oldOrder = ReadBootOrder();
  if (stored.empty() || oldOrder.empty()) return 0;

  auto [groups, complete] = ParseLegacyDevOrder(stored);
  ByteWriter newGroups;
  std::vector<uint16_t> newOrder;
  uint16_t taken = 0;
  for (const uint16_t number : oldOrder) {
    BootOption* option = FindBootOption(number);
    if (!option) continue;
    if (option->IsLegacy()) {
      const auto group = std::ranges::find_if(groups, [&](auto& g) { return BbsOptionMatchesGroup(*option, g, info); });
      if (group == groups.end() && !complete) return std::nullopt;
      if (group == groups.end()) continue;
      TidyGroup(*group, info);
      AttachGroup(*option, *group, newGroups.Size(), info);
      WriteLegacyGroup(newGroups, *group);
      groups.erase(group);
      ++taken;
    }
    newOrder.push_back(number);
  }
  WriteNvram(u"LegacyDevOrder", LegacyDevOrderGuid, attributes, newGroups.Bytes());
  WriteBootOrder(newOrder);
  return taken;
}

bool HoldsFirstDevice(const Group& group, const BootOption& option) {
  return group.deviceType == option.BbsType() && std::ranges::any_of(group.entries, [&](uint16_t entry) {
           return entry != CurrentBootManager().bootDisabledMarker &&
                  (entry & BBS_INDEX_MASK) == option.devices.front().bbsIndex;
         });
}

// Loading defaults and discarding both move the groups about, so a group is known by its devices where it still names
// them, and by the remembered offset only otherwise.
std::optional<Group> FindGroup(ByteSpan order, const BootOption& option) {
  if (option.devices.empty()) return std::nullopt;
  const std::vector<Group> groups = ParseLegacyDevOrder(order).groups;
  auto found = std::ranges::find_if(groups, [&](const Group& group) { return HoldsFirstDevice(group, option); });
  if (found == groups.end()) found = std::ranges::find(groups, option.groupOffset, &Group::offset);
  if (found == groups.end() || found->deviceType != option.BbsType() || found->entries.empty()) return std::nullopt;
  return *found;
}

}  // namespace

void BuildLegacyDevOrder() {
  if (!LocateLegacyBios()) return;
  const std::optional<uint16_t> groupCount = RegroupLegacyDevices(GetBbsInfo());
  if (!groupCount) return;
  WriteNvram(u"LegacyDev", LegacyDevOrderGuid, VARIABLE_BS, BytesOf(*groupCount));
  WriteNvram(u"LegacyGroup", LegacyDevOrderGuid, VARIABLE_BS, BytesOf(uint16_t{0}));
}

void RebuildLegacyBootOrder(PoolBuffer& cached, ByteSpan defaultOrder) {
  auto [defaults, complete] = ParseLegacyDevOrder(defaultOrder);
  if (!HasBbsTable() || !complete) return;

  ByteWriter rebuilt;
  std::vector<std::pair<BootOption*, size_t>> offsets;
  for (const uint16_t number : ReadBootOrder()) {
    BootOption* option = FindBootOption(number);
    if (!option || option->devices.empty()) continue;
    const auto group = std::ranges::find_if(defaults, [&](const Group& g) { return HoldsFirstDevice(g, *option); });
    // Its old offset would name some other option's group in the new value.
    if (group == defaults.end()) {
      offsets.emplace_back(option, BootOption::NO_GROUP);
      continue;
    }
    offsets.emplace_back(option, rebuilt.Size());
    WriteLegacyGroup(rebuilt, *group);
    defaults.erase(group);
  }
  PoolBuffer value = rebuilt.Size() == 0 ? PoolBuffer() : PoolBuffer::CopyOf(rebuilt.Bytes());
  if (!value) return;
  MarkDisabledLegacyDevices(value);
  cached = std::move(value);
  for (const auto& [option, offset] : offsets) option->groupOffset = offset;
  if (!std::ranges::equal(ReadLegacyDevOrder(), rebuilt.Bytes())) SignalProtocolGuid(BootOrderChangeSignalGuid);
}

std::optional<Group> GetCachedLegacyGroup(const BootOption& option) {
  return FindGroup(GetVariableCopy(VARIABLE_LEGACY_DEV_ORDER), option);
}

std::optional<Group> GetStoredLegacyGroup(const BootOption& option) { return FindGroup(ReadLegacyDevOrder(), option); }

std::optional<LegacyOptionGroup> GetLegacyOptionGroup(uint16_t number) {
  const BootOption* option = FindBootOption(number);
  const std::optional<Group> group = option ? GetCachedLegacyGroup(*option) : std::nullopt;
  if (!group) return std::nullopt;
  LegacyOptionGroup result{group->offset, {}};
  for (const LegacyDeviceRecord& device : option->devices) result.bbsIndexes.push_back(device.bbsIndex);
  return result;
}

void SetLegacyGroupOffset(uint16_t number, size_t offset) {
  if (BootOption* option = FindBootOption(number)) option->groupOffset = offset;
}

std::optional<std::u16string> GetLegacyGroupDisplayName(const BootOption& option) {
  const std::optional<Group> group = GetCachedLegacyGroup(option);
  if (!group) return std::nullopt;
  if (IsDisabled(group->entries.front())) return u"Disabled in BBS Order";
  const auto device = std::ranges::find(option.devices, group->entries.front(), &LegacyDeviceRecord::bbsIndex);
  return device == option.devices.end() ? option.description : device->name;
}

BootOption* GetLegacyOption(size_t index) {
  for (BootOption& option : CurrentBootManager().bootOptions) {
    if (option.IsLegacy() && index-- == 0) return &option;
  }
  return nullptr;
}

void SelectLegacyGroup(uint16_t index) {
  if (const BootOption* option = GetLegacyOption(index)) selectedOption = option->number;
}

BootOption* CurrentLegacyGroup() { return selectedOption ? FindBootOption(*selectedOption) : nullptr; }

std::optional<uint16_t> GetBootOverrideEntry() {
  const BootOption* group = CurrentLegacyGroup();
  if (!group) return std::nullopt;
  return static_cast<uint16_t>(group->devices.size());
}
