#include "engine/variables/legacy_order.h"

#include <algorithm>
#include <cstring>

#include "engine/interfaces/links.h"
#include "engine/interfaces/post_layer.h"
#include "engine/support/device_paths.h"
#include "engine/support/events.h"
#include "engine/support/nvram.h"
#include "platform/byte_reader.h"
#include "platform/byte_writer.h"
#include "platform/firmware.h"
#include "platform/uefi/legacy_bios.h"

namespace {

using Group = LegacyDevOrderGroup;
using Groups = std::vector<Group>;

std::optional<Groups> ParseGroups(ByteSpan order) {
  LegacyDevOrder parsed = ParseLegacyDevOrder(order);
  return parsed.complete ? std::optional(std::move(parsed.groups)) : std::nullopt;
}

const EFI_DEVICE_PATH_PROTOCOL* BbsDevicePath(uint16_t bbsIndex) {
  const EFI_HANDLE device = Links.post->GetBbsDeviceHandle(bbsIndex);
  return device ? HandleProtocol<EFI_DEVICE_PATH_PROTOCOL>(device) : nullptr;
}

bool StartsWithUsbDevice(const Group& group) {
  if (group.entries.empty()) return false;
  const EFI_DEVICE_PATH_PROTOCOL* path = BbsDevicePath(group.entries.front() & BBS_INDEX_MASK);
  return FindDevicePathNode(path, MESSAGING_DEVICE_PATH, MSG_USB_DP) ||
         FindDevicePathNode(path, MESSAGING_DEVICE_PATH, MSG_USB_CLASS_DP) ||
         FindDevicePathNode(path, MESSAGING_DEVICE_PATH, MSG_USB_WWID_DP);
}

// Hard disks come in two groups of one type: those on USB, and the others.
bool Correspond(const Group& a, const Group& b) {
  if (a.deviceType != b.deviceType) return false;
  return a.deviceType != BBS_HARD_DISK || StartsWithUsbDevice(a) == StartsWithUsbDevice(b);
}

// Turns the markers of a cached group back into the option's devices that it no longer names.
void NameDisabledDevices(Group& group, const std::vector<uint16_t>& devices, ByteWriter& disabledPaths) {
  for (const uint16_t device : devices) {
    if (std::ranges::find(group.entries, device) != group.entries.end()) continue;
    const auto marker = std::ranges::find(group.entries, Links.post->BootDisabledMarker());
    if (marker == group.entries.end()) return;
    *marker = device | BBS_DISABLED_DEVICE;
    disabledPaths.WriteBytes(DevicePathBytes(BbsDevicePath(device)));
  }
}

EFI_STATUS StoreLegacyOrder(ByteSpan order, ByteSpan disabledPaths) {
  uint32_t attributes = 0;
  const PoolBuffer stored = GetVariableAlloc(u"LegacyDevOrder", LegacyDevOrderGuid, &attributes);
  if (stored.empty()) {
    attributes = VARIABLE_NV_BS_RT;
  } else if (!std::ranges::equal(stored, order)) {
    SignalProtocolGuid(BootOrderChangeSignalGuid);
  }
  EFI_STATUS status = WriteNvram(u"LegacyDevOrder", LegacyDevOrderGuid, attributes, order);
  if (IsError(status)) return status;
  status = WriteNvram(u"DisabledDevs", DisabledDevsGuid, VARIABLE_NV_BS, disabledPaths);
  // With no device disabled the write deletes the variable, which need not have existed.
  return status == EFI_NOT_FOUND && disabledPaths.empty() ? EFI_SUCCESS : status;
}

}  // namespace

// A group is its type, a length that counts itself, and its entries.
LegacyDevOrder ParseLegacyDevOrder(ByteSpan order) {
  LegacyDevOrder parsed;
  for (ByteReader reader(order); !reader.AtEnd();) {
    Group group;
    group.offset = reader.Position();
    group.deviceType = reader.Read<uint32_t>();
    const auto length = reader.Read<uint16_t>();
    if (length == 0 || length % sizeof(uint16_t) != 0) return parsed;
    ByteReader entries(reader.ReadBytes(length - sizeof(length)));
    if (reader.Failed()) return parsed;
    while (!entries.AtEnd()) group.entries.push_back(entries.Read<uint16_t>());
    parsed.groups.push_back(std::move(group));
  }
  parsed.complete = true;
  return parsed;
}

void WriteLegacyGroup(ByteWriter& writer, const Group& group) {
  const ByteSpan entries = BytesIn(group.entries);
  writer.Write(group.deviceType).Write(static_cast<uint16_t>(sizeof(uint16_t) + entries.size())).WriteBytes(entries);
}

bool MarkDisabledLegacyDevices(MutableByteSpan order) {
  std::optional<Groups> groups = ParseGroups(order);
  if (!groups) return false;
  ByteWriter marked;
  for (Group& group : *groups) {
    std::ranges::replace_if(
        group.entries, [](uint16_t entry) { return entry > BBS_INDEX_MASK; }, Links.post->BootDisabledMarker());
    WriteLegacyGroup(marked, group);
  }
  std::ranges::copy(marked.Bytes(), order.begin());
  return true;
}

PoolBuffer MatchLegacyDefaultOrder(ByteSpan defaultOrder) {
  if (defaultOrder.empty() || !Links.post->HasBbsTable()) return {};
  PoolBuffer currentOrder = GetVariableAlloc(u"LegacyDevOrder", LegacyDevOrderGuid);
  const std::optional<Groups> current = ParseGroups(currentOrder);
  std::optional<Groups> defaults = ParseGroups(defaultOrder);
  if (currentOrder.size() != defaultOrder.size() || !current || !defaults) return {};

  ByteWriter matched;
  for (const Group& group : *current) {
    const auto match = std::ranges::find_if(*defaults, [&](const Group& other) { return Correspond(group, other); });
    if (match == defaults->end()) continue;
    WriteLegacyGroup(matched, *match);
    defaults->erase(match);
  }
  if (!defaults->empty()) return currentOrder;
  return PoolBuffer::CopyOf(matched.Bytes());
}

EFI_STATUS SaveLegacyOrders(PoolBuffer& cached) {
  const PoolBuffer bootOrder = GetVariableAlloc(u"BootOrder", EFI_GLOBAL_VARIABLE);
  std::optional<Groups> groups = ParseGroups(cached);
  if (!groups) return EFI_VOLUME_CORRUPTED;

  ByteWriter toCache, toStore, disabledPaths;
  for (ByteReader numbers(bootOrder); numbers.Remaining() >= sizeof(uint16_t);) {
    const auto number = numbers.Read<uint16_t>();
    const std::optional<LegacyOptionGroup> option = Links.post->GetLegacyOptionGroup(number);
    const auto group = option ? std::ranges::find(*groups, option->offset, &Group::offset) : groups->end();
    if (group == groups->end()) continue;
    Links.post->SetLegacyGroupOffset(number, toCache.Size());
    WriteLegacyGroup(toCache, *group);
    NameDisabledDevices(*group, option->bbsIndexes, disabledPaths);
    WriteLegacyGroup(toStore, *group);
    groups->erase(group);
  }
  // Without a legacy option to go by, the stored order is better than an empty one.
  if (toCache.Size() == 0) return EFI_SUCCESS;

  // Each group was taken at most once, so the new sequence fits.
  std::ranges::copy(toCache.Bytes(), cached.begin());
  if (!cached.Resize(toCache.Size())) return EFI_OUT_OF_RESOURCES;
  return StoreLegacyOrder(toStore.Bytes(), disabledPaths.Bytes());
}
