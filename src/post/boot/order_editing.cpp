#include "post/boot/order_editing.h"

#include <algorithm>

#include "engine/forms/conditions.h"
#include "engine/interfaces/hooks.h"
#include "engine/setup_data/setup_data.h"
#include "engine/support/events.h"
#include "engine/support/nvram.h"
#include "engine/variables/variable_cache.h"
#include "platform/firmware.h"
#include "platform/uefi/post_flow.h"
#include "platform/uefi/post_services.h"
#include "post/boot/boot_devices.h"
#include "post/boot/boot_manager.h"
#include "post/boot/legacy_groups.h"
#include "post/layer_functions.h"

namespace {

using Order = std::vector<uint16_t>;

struct DeletedOption {
  size_t position;  // that it had in its list
  BootOption option;
};

// Boot and driver options are edited alike.
struct OptionSet {
  std::vector<BootOption>& list;
  const uint16_t& marker;
  uint32_t orderIndex;
  uint32_t countIndex;
  const char16_t* orderName;
  std::vector<DeletedOption> deleted;  // since the last save
};

OptionSet bootOptions = {CurrentBootManager().bootOptions,
                         CurrentBootManager().bootDisabledMarker,
                         VARIABLE_BOOT_ORDER,
                         VARIABLE_BOOT_OPTION_COUNT,
                         u"BootOrder",
                         {}};
OptionSet driverOptions = {CurrentBootManager().driverOptions,
                           CurrentBootManager().driverDisabledMarker,
                           VARIABLE_DRIVER_ORDER,
                           VARIABLE_DRIVER_OPTION_COUNT,
                           u"DriverOrder",
                           {}};

bool Contains(const Order& order, uint16_t number) { return std::ranges::find(order, number) != order.end(); }

Order CachedOrder(const OptionSet& set) {
  Order order;
  for (ByteReader reader(CachedValue(set.orderIndex)); reader.Remaining() >= sizeof(uint16_t);) {
    order.push_back(reader.Read<uint16_t>());
  }
  return order;
}

// Keeps the enabled entries together at the front, and none of them twice.
void PlaceEntry(Order& order, size_t position, uint16_t value, uint16_t marker) {
  const uint16_t old = order[position];
  if (value == old) return;
  if (value == marker) {
    order.erase(order.begin() + position);
    order.push_back(marker);
    return;
  }
  const auto other = std::ranges::find(order, value);
  if (old != marker) {
    if (other != order.end()) *other = old;
    order[position] = value;
  } else if (other != order.end()) {
    order.erase(other);
    order.insert(std::ranges::find(order, marker), value);
  } else {
    *std::ranges::find(order, marker) = value;
  }
}

PoolBuffer ChangeOrderPosition(const OptionSet& set, uint16_t value, size_t offset) {
  Order order = CachedOrder(set);
  const size_t position = offset / sizeof(value);
  if (position >= order.size()) return {};
  PlaceEntry(order, position, value, set.marker);
  return PoolBuffer::CopyOf(BytesIn(order));
}

EFI_STATUS CacheCount(uint32_t index, size_t count) {
  const auto value = static_cast<uint16_t>(count);
  return WriteVariablePart(index, 0, sizeof(value), &value);
}

bool DeleteOption(OptionSet& set, uint16_t number) {
  const auto option = std::ranges::find(set.list, number, &BootOption::number);
  Order order = CachedOrder(set);
  if (option == set.list.end() || option->IsLegacy() || order.empty()) return false;

  // A disabled option is in the order as one of its markers.
  const auto entry = std::ranges::find(order, Contains(order, number) ? number : set.marker);
  if (entry != order.end()) order.erase(entry);
  if (IsError(SetCachedValue(set.orderIndex, BytesIn(order)))) return false;
  set.deleted.push_back({static_cast<size_t>(option - set.list.begin()), std::move(*option)});
  set.list.erase(option);
  NoteVariableChanged(set.orderIndex);
  return !IsError(CacheCount(set.countIndex, set.list.size()));
}

void ReportSuccess(PostServicesProtocol& services, const char16_t* message) {
  uint8_t answer = 0;
  services.ShowMessageBox(u"SUCCESS", message, MESSAGE_BOX_OK, &answer);
}

// Remembers the first failure of a series of writes.
struct SaveResult {
  void Note(EFI_STATUS next) {
    if (!IsError(status)) status = next;
  }
  EFI_STATUS status = EFI_SUCCESS;
};

// For writes whose aim is met when the variable does not exist.
EFI_STATUS IgnoringAbsence(EFI_STATUS status) { return status == EFI_NOT_FOUND ? EFI_SUCCESS : status; }

EFI_STATUS StoreAttributes(const BootOption& option) {
  PoolBuffer bytes;
  const EFI_STATUS status = ReadVariableToPool(option.variableName.c_str(), EFI_GLOBAL_VARIABLE, nullptr, bytes);
  if (IsError(status) || bytes.size() < sizeof(option.attributes)) return IgnoringAbsence(status);
  std::ranges::copy(BytesOf(option.attributes), bytes.begin());
  return WriteNvram(option.variableName.c_str(), EFI_GLOBAL_VARIABLE, VARIABLE_NV_BS_RT, bytes);
}

// The order as NVRAM holds it: the markers give way to the disabled options, and no option is left out. A default
// order may well name options that are gone, or fewer than there are.
Order ToStoredOrder(const OptionSet& set, const Order& cached) {
  Order unnamed, order;
  for (const BootOption& option : set.list) {
    if (!Contains(cached, option.number) && !option.IsHidden()) unnamed.push_back(option.number);
  }
  const auto isDeleted = [&](uint16_t number) {
    return std::ranges::any_of(set.deleted, [&](const DeletedOption& gone) { return gone.option.number == number; });
  };
  auto nextUnnamed = unnamed.begin();
  for (const uint16_t entry : cached) {
    if (entry == set.marker) {
      if (nextUnnamed != unnamed.end()) order.push_back(*nextUnnamed++);
    } else if (!isDeleted(entry) && !Contains(order, entry)) {
      order.push_back(entry);
    }
  }
  for (const BootOption& option : set.list) {
    if (!Contains(order, option.number)) order.push_back(option.number);
  }
  return order;
}

EFI_STATUS SaveOptions(OptionSet& set) {
  const Order cached = CachedOrder(set);
  // Without an order to go by, every option would count as disabled.
  if (cached.empty() && set.deleted.empty()) return EFI_SUCCESS;

  SaveResult result;
  for (BootOption& option : set.list) {
    if (!option.IsHidden()) {
      option.attributes &= ~LOAD_OPTION_ACTIVE;
      if (Contains(cached, option.number)) option.attributes |= LOAD_OPTION_ACTIVE;
    }
    result.Note(StoreAttributes(option));
  }

  const Order order = ToStoredOrder(set, cached);
  const bool changed = !std::ranges::equal(GetVariableAlloc(set.orderName, EFI_GLOBAL_VARIABLE), BytesIn(order));
  if (changed && &set == &bootOptions) SignalProtocolGuid(BootOrderChangeSignalGuid);
  result.Note(IgnoringAbsence(WriteNvram(set.orderName, EFI_GLOBAL_VARIABLE, VARIABLE_NV_BS_RT, BytesIn(order))));

  // Left in NVRAM, a deleted option would be appended to the order again at the next start.
  std::erase_if(set.deleted, [&](const DeletedOption& gone) {
    const EFI_STATUS status = IgnoringAbsence(DeleteNvram(gone.option.variableName.c_str(), EFI_GLOBAL_VARIABLE));
    result.Note(status);
    return !IsError(status);
  });
  return result.status;
}

// The defaults stand in for a varstore that its driver would not give. Unless the user has edited them, routing them
// back would fail the save or overwrite settings that were never seen.
bool IsUneditedStandIn(uint32_t index) {
  if (IsNvramVariable(index) || index >= Settings().standardDefaults.size()) return false;
  return std::ranges::equal(CachedValue(index), Settings().standardDefaults[index]) &&
         ReadVariableByIndex(index).empty();
}

EFI_STATUS SaveVariable(uint32_t index) {
  if (index == VARIABLE_BOOT_ORDER) return SaveOptions(bootOptions);
  if (index == VARIABLE_DRIVER_ORDER) return SaveOptions(driverOptions);
  if (CachedValue(index).empty() || IsUneditedStandIn(index)) return EFI_SUCCESS;
  if (index == VARIABLE_LEGACY_DEV_ORDER) return SaveLegacyOrders(Settings().cache[index]);
  return SaveCachedVariable(index);
}

}  // namespace

PoolBuffer ChangeBootOrderPosition(uint16_t value, size_t offset) {
  return ChangeOrderPosition(bootOptions, value, offset);
}

PoolBuffer ChangeDriverOrderPosition(uint16_t value, size_t offset) {
  return ChangeOrderPosition(driverOptions, value, offset);
}

PoolBuffer SetLegacyDevOrderItem(uint16_t value, size_t offset) {
  const BootOption* option = CurrentLegacyGroup();
  auto group = option ? GetCachedLegacyGroup(*option) : std::nullopt;
  PoolBuffer order = GetCachedVariable(VARIABLE_LEGACY_DEV_ORDER);
  if (!group || !order || offset < group->EntriesOffset()) return {};
  const size_t position = (offset - group->EntriesOffset()) / sizeof(value);
  if (position >= group->entries.size()) return {};
  PlaceEntry(group->entries, position, value, CurrentBootManager().bootDisabledMarker);
  std::ranges::copy(BytesIn(group->entries), order.begin() + group->EntriesOffset());
  return order;
}

void DeleteBootOption(uint16_t number) {
  auto* services = LocateProtocol<PostServicesProtocol>();
  if (!services || !DeleteOption(bootOptions, number)) return;
  if (IsError(CacheCount(VARIABLE_BOOT_DEVICE_COUNT, CountBootDevices()))) return;
  ReportSuccess(*services, u"Boot Option Deleted Successfully");
}

void DeleteDriverOption(uint16_t number) {
  auto* services = LocateProtocol<PostServicesProtocol>();
  if (services && DeleteOption(driverOptions, number)) ReportSuccess(*services, u"Driver Deleted Successfully");
}

void RestoreDeletedOptions() {
  for (OptionSet* set : {&bootOptions, &driverOptions}) {
    for (; !set->deleted.empty(); set->deleted.pop_back()) {
      auto& [position, option] = set->deleted.back();
      set->list.insert(set->list.begin() + std::min(position, set->list.size()), std::move(option));
    }
  }
}

EFI_STATUS WriteCachedVariables(std::vector<uint32_t>* refused) {
  SaveResult result;
  for (uint32_t index = 0; index < GetVariableCount(); ++index) {
    const EFI_STATUS status = SaveVariable(index);
    if (IsError(status) && refused) refused->push_back(index);
    result.Note(status);
  }
  return result.status;
}

EFI_STATUS SaveBootAndDriverOrder(std::vector<uint32_t>* refused) {
  if (CheckNoSubmitIf()) return EFI_ABORTED;
  SignalProtocolGuid(SetupSaveSignalGuid);
  if (const auto resetMark = FindVariableByVarStoreId(); resetMark && Settings().ResetRequired()) {
    const uint16_t pending = 1;
    WriteVariablePart(*resetMark, 0, sizeof(pending), &pending);
  }
  const EFI_STATUS status = WriteCachedVariables(refused);
  AfterSaveChangesHook();
  SignalProtocolGuid(DriverOrderChangeSignalGuid);
  return status;
}
