#include "post/boot/boot_devices.h"

#include <algorithm>

#include "engine/interfaces/hooks.h"
#include "engine/support/events.h"
#include "engine/support/nvram.h"
#include "engine/support/post_status.h"
#include "engine/support/status_code.h"
#include "engine/variables/variable_cache.h"
#include "post/boot/boot_manager.h"
#include "post/boot/launch.h"
#include "post/boot/legacy_boot.h"
#include "post/boot/legacy_groups.h"
#include "post/layer_functions.h"
#include "post/post_pages.h"
#include "post/post_session.h"
#include "post/text/text_screen.h"

namespace {

constexpr EFI_GUID BootNowCountGuid = Guid("052E6EB0-F240-42C5-8309-45874545C6B4");
constexpr EFI_GUID BbsPopupCalledGuid = Guid("B540A530-6978-4DA7-91CB-7207D764D262");
constexpr uint32_t BBS_POPUP_CALLED = 0x55AA55AA;
constexpr uint32_t PROGRESS_SETUP_TO_BOOT = 0x03050007;

bool bootPrepared = false;

struct BootDevice {
  const BootOption* option;
  size_t position;  // in a legacy option's group
};

std::vector<uint16_t> CachedBootOrder() { return ParseOptionOrder(GetVariableCopy(VARIABLE_BOOT_ORDER)); }

bool Contains(const std::vector<uint16_t>& numbers, uint16_t number) {
  return std::ranges::find(numbers, number) != numbers.end();
}

std::optional<BootDevice> FindBootDevice(size_t index, DeviceOrder deviceOrder) {
  std::vector<uint16_t> order;
  if (deviceOrder == DeviceOrder::BootOrder) {
    order = CachedBootOrder();
    if (order.empty()) return std::nullopt;
  }
  for (const BootOption& option : CurrentBootManager().bootOptions) {
    if (!Contains(order, option.number)) order.push_back(option.number);
  }
  for (const uint16_t number : order) {
    const BootOption* option = FindBootOption(number);
    if (!option) continue;
    if (index < option->DeviceCount()) return BootDevice{option, index};
    index -= option->DeviceCount();
  }
  return std::nullopt;
}

// The list-order index of the option's first device.
std::optional<uint16_t> FirstDeviceOf(uint16_t number) {
  size_t index = 0;
  for (const BootOption& option : CurrentBootManager().bootOptions) {
    if (option.number == number) return static_cast<uint16_t>(index);
    index += option.DeviceCount();
  }
  return std::nullopt;
}

std::optional<uint16_t> TakeBootNextDevice() {
  const PoolBuffer next = GetVariableAlloc(u"BootNext", EFI_GLOBAL_VARIABLE);
  if (next.size() != sizeof(uint16_t)) return std::nullopt;
  const std::optional<uint16_t> device = FirstDeviceOf(ReadAt<uint16_t>(next, 0));
  if (device) DeleteNvram(u"BootNext", EFI_GLOBAL_VARIABLE);
  return device;
}

}  // namespace

uint16_t CountBootDevices() {
  size_t count = 0;
  for (const BootOption& option : CurrentBootManager().bootOptions) count += option.DeviceCount();
  return static_cast<uint16_t>(count);
}

void PublishBootDeviceCount() {
  WriteNvram(u"BootNowCount", BootNowCountGuid, VARIABLE_BS, BytesOf(CountBootDevices()));
}

std::optional<std::u16string> GetBootDeviceName(uint16_t index, DeviceOrder order) {
  const std::optional<BootDevice> device = FindBootDevice(index, order);
  if (!device) return std::nullopt;
  const BootOption& option = *device->option;
  return option.IsLegacy() ? option.devices[device->position].name : option.description;
}

bool IsBootDeviceDisabled(uint16_t index, DeviceOrder order, DisabledSource source) {
  const std::vector<uint16_t> cachedOrder = CachedBootOrder();
  if (order == DeviceOrder::BootOrder && cachedOrder.empty()) return true;
  const std::optional<BootDevice> device = FindBootDevice(index, order);
  if (!device) return false;

  const auto& [option, position] = *device;
  const bool fromCache = source == DisabledSource::Cache;
  if (fromCache ? !Contains(cachedOrder, option->number) : !option->IsActive()) return true;
  if (!option->IsLegacy()) return false;
  const auto group = GetCachedLegacyGroup(*option);
  if (!group) return true;
  if (fromCache) return !Contains(group->entries, option->devices[position].bbsIndex);
  return position >= group->entries.size() || group->entries[position] == CurrentBootManager().bootDisabledMarker;
}

std::u16string GetBootOptionDescription(const BootOption& option) {
  return GetLegacyGroupDisplayName(option).value_or(option.description);
}

uint16_t TakeDefaultBootDevice() {
  if (const auto next = TakeBootNextDevice()) return *next;
  for (const uint16_t number : ReadBootOrder()) {
    const auto device = FirstDeviceOf(number);
    if (device && !IsBootDeviceDisabled(*device, DeviceOrder::List, DisabledSource::Loaded)) return *device;
  }
  return 0;
}

EFI_STATUS UpdateBootNowCount() {
  PrepareBootFromSetup();
  // The reload is about to forget unsaved deletions, and the count has to agree with it.
  RestoreDeletedOptions();
  PublishBootDeviceCount();
  const EFI_STATUS status = LoadVariableCache();
  if (IsError(status)) return status;
  SetTextLayout(MAX_TEXT_COLUMNS, MAX_TEXT_ROWS);
  CurrentBootManager().devices.clear();
  for (uint16_t index = 0; auto name = GetBootDeviceName(index); ++index) {
    CurrentBootManager().devices.push_back({std::move(*name), index});
  }
  return EFI_SUCCESS;
}

void PrepareBootFromSetup() {
  if (std::exchange(bootPrepared, true)) return;
  SignalProtocolGuid(SetupToBootSignalGuid);
  CheckBootPasswordHook();
  if (Post.status == POST_STATUS_SETUP || Post.status == POST_STATUS_FRONT_END)
    CurrentPost().pages->SelectGopMode1024();
  SignalProtocolGuid(SetupToBootSignalGuid);
  LibReportStatusCode(EFI_PROGRESS_CODE, PROGRESS_SETUP_TO_BOOT);
}

EFI_STATUS BootDeviceByIndex(uint16_t index) {
  BeforeBootOptionHook();
  if (CurrentBootManager().bootOptions.empty()) return EFI_NOT_FOUND;
  const std::optional<BootDevice> device = FindBootDevice(index, DeviceOrder::List);
  if (!device) return EFI_OUT_OF_RESOURCES;
  const BootOption& option = *device->option;
  if (option.IsLegacy() && IsError(PrepareLegacyDeviceBoot(option, device->position))) return EFI_UNSUPPORTED;
  return LaunchWithBootCurrent(option);
}

EFI_STATUS BootSelectedPopupOption() {
  if (CurrentPost().setupRequested) return EFI_SUCCESS;
  const uint16_t selected = CurrentBootManager().selectedDevice;
  EFI_STATUS status = BootDeviceByIndex(selected);
  for (uint16_t index = 0; index < CurrentBootManager().devices.size(); ++index) {
    if (index == selected || (BootMenuHideSettings.skipDisabled && IsBootDeviceDisabled(index))) continue;
    status = BootDeviceByIndex(index);
  }
  return status;
}

EFI_STATUS BbsPopupHook() {
  WriteNvram(u"BbsPopupCalled", BbsPopupCalledGuid, VARIABLE_BS, BytesOf(BBS_POPUP_CALLED));
  return BootSelectedPopupOption();
}
