#include "post/boot/boot_options.h"

#include <algorithm>

#include "engine/support/device_paths.h"
#include "engine/support/nvram.h"
#include "engine/support/print.h"
#include "engine/variables/variable_cache.h"
#include "post/boot/boot_devices.h"
#include "post/boot/boot_hot_keys.h"
#include "post/boot/boot_manager.h"
#include "post/boot/drive_names.h"
#include "post/boot/legacy_groups.h"
#include "post/boot/option_variables.h"
#include "post/layer_functions.h"
#include "post/post_session.h"

namespace {

constexpr uint16_t HIGHEST_OPTION_NUMBER = 0xFFFF;
constexpr uint8_t NODE_TYPE_MASK = 0x7F;

using OptionList = std::vector<BootOption>;
using VariableNamer = OptionVariable (*)(uint16_t number);

std::vector<uint16_t> ReadOrder(const char16_t* name) {
  return ParseOptionOrder(GetVariableAlloc(name, EFI_GLOBAL_VARIABLE));
}

// Fails only for want of memory: an option that is missing or malformed is left out.
EFI_STATUS LoadOption(const OptionVariable& variable, OptionList& list) {
  PoolBuffer bytes;
  const EFI_STATUS status = ReadVariableToPool(variable.name.c_str(), EFI_GLOBAL_VARIABLE, nullptr, bytes);
  if (IsError(status)) return status == EFI_OUT_OF_RESOURCES ? status : EFI_SUCCESS;
  auto view = ParseLoadOption(bytes);
  if (!view) {
    DebugPrint("%s is malformed\n", variable.name);
    return EFI_SUCCESS;
  }

  BootOption option;
  option.number = variable.number;
  option.variableName = variable.name;
  option.attributes = view->attributes;
  option.description = std::move(view->description);
  option.devicePath = PoolBuffer::CopyOf(view->filePaths);
  if (!view->optionalData.empty()) option.optionalData = PoolBuffer::CopyOf(view->optionalData);
  if (!option.devicePath || option.optionalData.size() != view->optionalData.size()) return EFI_OUT_OF_RESOURCES;
  list.push_back(std::move(option));
  return EFI_SUCCESS;
}

EFI_STATUS LoadOptions(const std::vector<OptionVariable>& variables, VariableNamer standardName, OptionList& list) {
  for (const OptionVariable& variable : variables) {
    if (FindOption(list, variable.number)) continue;
    // Of two spellings of one number, the operating system means the standard one.
    const OptionVariable standard = standardName(variable.number);
    const bool hasStandard = std::ranges::find(variables, standard.name, &OptionVariable::name) != variables.end();
    const EFI_STATUS status = LoadOption(hasStandard ? standard : variable, list);
    if (IsError(status)) return status;
  }
  return EFI_SUCCESS;
}

EFI_STATUS LoadAllOptions(OptionVariables& variables) {
  // What the enumeration did not reach would otherwise drop out of the orders for good.
  if (!variables.complete) {
    for (uint16_t number : ReadBootOrder()) variables.boot.push_back(BootOptionVariable(number));
    for (uint16_t number : ReadOrder(u"DriverOrder")) variables.driver.push_back(DriverOptionVariable(number));
  }
  for (const OptionVariable& key : variables.keys) AddBootOptionHotKey(key.name);
  const EFI_STATUS status = LoadOptions(variables.boot, BootOptionVariable, CurrentBootManager().bootOptions);
  return IsError(status) ? status
                         : LoadOptions(variables.driver, DriverOptionVariable, CurrentBootManager().driverOptions);
}

EFI_STATUS LoadFirstOption() {
  const std::vector<uint16_t> order = ReadBootOrder();
  return order.empty() ? EFI_SUCCESS : LoadOption(BootOptionVariable(order.front()), CurrentBootManager().bootOptions);
}

void AppendDriveSize(BootOption& option) {
  const std::u16string size = GetDriveSlotAndSize(option.Path()).sizeText;
  if (!size.empty()) option.description = WithoutTrailingSpaces(option.description) + size;
}

// Where on the board the option's drive is plugged in, as far as its path tells: "USB 2.1" for port 1 of a hub in port
// 2, "SATA 3", "NVMe 1"; empty for a path without such a node.
std::u16string DriveLocation(const EFI_DEVICE_PATH_PROTOCOL* path) {
  std::u16string usbPorts;
  for (const EFI_DEVICE_PATH_PROTOCOL* node : DevicePathNodes(path)) {
    if (const auto* usb =
            node->Is(MESSAGING_DEVICE_PATH, MSG_USB_DP) ? DevicePathNodeAs<USB_DEVICE_PATH>(node) : nullptr) {
      usbPorts += Format(usbPorts.empty() ? u"%d" : u".%d", usb->ParentPortNumber + 1);
    } else if (const auto* sata =
                   node->Is(MESSAGING_DEVICE_PATH, MSG_SATA_DP) ? DevicePathNodeAs<SATA_DEVICE_PATH>(node) : nullptr) {
      return Format(u"SATA %d", sata->HBAPortNumber + 1);
    } else if (const auto* nvme = node->Is(MESSAGING_DEVICE_PATH, MSG_NVME_NAMESPACE_DP)
                                      ? DevicePathNodeAs<NVME_NAMESPACE_DEVICE_PATH>(node)
                                      : nullptr) {
      return Format(u"NVMe %d", static_cast<uint32_t>(nvme->NamespaceId));
    }
  }
  return usbPorts.empty() ? usbPorts : u"USB " + usbPorts;
}

// Two sticks of one make and size would be listed alike, and the user could not tell which one to boot. Each option
// that is shown like another for somewhere else gets where its drive is, or else its place among those alike. Only the
// copy in memory changes: the description in NVRAM may be another program's.
void TellApartAlikeOptions(OptionList& list) {
  std::vector<std::u16string> suffixes(list.size());
  for (size_t index = 0; index < list.size(); ++index) {
    std::vector<size_t> alike;
    for (size_t other = 0; other < list.size(); ++other) {
      if (!list[other].IsLegacy() && list[other].description == list[index].description) alike.push_back(other);
    }
    const auto leadsElsewhere = [&](size_t other) {
      return !std::ranges::equal(list[other].devicePath, list[index].devicePath);
    };
    if (list[index].IsLegacy() || std::ranges::none_of(alike, leadsElsewhere)) continue;
    const std::u16string location = DriveLocation(list[index].Path());
    const bool located = !location.empty() && std::ranges::none_of(alike, [&](size_t other) {
      return other != index && DriveLocation(list[other].Path()) == location;
    });
    const size_t place = std::ranges::find(alike, index) - alike.begin() + 1;
    suffixes[index] = located ? location : Format(u"#%d", place);
  }
  for (size_t index = 0; index < list.size(); ++index) {
    if (!suffixes[index].empty())
      list[index].description = WithoutTrailingSpaces(list[index].description) + u" [" + suffixes[index] + u"]";
  }
}

uint16_t HighestUnusedNumber(OptionList& list) {
  uint16_t number = HIGHEST_OPTION_NUMBER;
  while (number > 0 && FindOption(list, number)) --number;
  return number;
}

std::vector<uint16_t> NormalizedOrder(std::vector<uint16_t> order, OptionList& list) {
  std::erase_if(order, [&](uint16_t number) {
    const BootOption* option = FindOption(list, number);
    return !option || !option->IsActive();
  });
  for (const BootOption& option : list) {
    if (option.IsActive() && std::ranges::find(order, option.number) == order.end()) order.push_back(option.number);
  }
  for (const BootOption& option : list) {
    if (!option.IsActive()) order.push_back(option.number);
  }
  return order;
}

void PublishCount(const char16_t* name, const EFI_GUID& guid, const OptionList& list) {
  WriteNvram(name, guid, VARIABLE_BS, BytesOf(static_cast<uint16_t>(list.size())));
}

std::optional<uint32_t> AttributesOf(const BootOption* option) {
  return option ? std::optional(option->attributes) : std::nullopt;
}

}  // namespace

bool IsBbsPath(const EFI_DEVICE_PATH_PROTOCOL* path) {
  return (path->Type & NODE_TYPE_MASK) == BBS_DEVICE_PATH && path->SubType == BBS_BBS_DP;
}

uint16_t BootOption::BbsType() const {
  const auto* node = DevicePathNodeAs<BBS_BBS_DEVICE_PATH>(Path());
  return node ? node->DeviceType : 0;
}

EFI_STATUS LoadBootOptions() {
  const bool firstOnly = ReadBootFlow() == BOOT_FLOW_FIRST_OPTION_ONLY;
  OptionVariables variables;
  EFI_STATUS status = firstOnly ? EFI_SUCCESS : ListOptionVariables(variables);
  if (IsError(status)) return status;

  RestoreDeletedOptions();
  CurrentBootManager().bootOptions.clear();
  CurrentBootManager().driverOptions.clear();
  CurrentBootManager().hotKeys.clear();
  status = firstOnly ? LoadFirstOption() : LoadAllOptions(variables);
  for (BootOption& option : CurrentBootManager().bootOptions) AppendDriveSize(option);
  TellApartAlikeOptions(CurrentBootManager().bootOptions);
  CurrentBootManager().bootDisabledMarker = HighestUnusedNumber(CurrentBootManager().bootOptions);
  CurrentBootManager().driverDisabledMarker = HighestUnusedNumber(CurrentBootManager().driverOptions);
  if (IsError(status) || firstOnly) return status;

  NormalizeBootOrder();
  NormalizeDriverOrder();
  return EFI_SUCCESS;
}

void NormalizeBootOrder() {
  WriteBootOrder(NormalizedOrder(ReadBootOrder(), CurrentBootManager().bootOptions));
  BuildLegacyDevOrder();
  ReloadCacheEntry(VARIABLE_BOOT_ORDER);
  ReloadCacheEntry(VARIABLE_LEGACY_DEV_ORDER);
  PublishCount(u"BootManager", BootManagerGuid, CurrentBootManager().bootOptions);
  PublishBootDeviceCount();
}

void NormalizeDriverOrder() {
  const std::vector<uint16_t> order = NormalizedOrder(ReadOrder(u"DriverOrder"), CurrentBootManager().driverOptions);
  WriteNvram(u"DriverOrder", EFI_GLOBAL_VARIABLE, VARIABLE_NV_BS_RT, BytesIn(order));
  PublishCount(u"DriverManager", DriverManagerGuid, CurrentBootManager().driverOptions);
  ReloadCacheEntry(VARIABLE_DRIVER_ORDER);
}

BootOption* FindOption(std::vector<BootOption>& list, uint16_t number) {
  const auto found = std::ranges::find(list, number, &BootOption::number);
  return found == list.end() ? nullptr : &*found;
}

BootOption* FindBootOption(uint16_t number) { return FindOption(CurrentBootManager().bootOptions, number); }
BootOption* FindDriverOption(uint16_t number) { return FindOption(CurrentBootManager().driverOptions, number); }

std::optional<uint32_t> GetBootOptionAttributes(uint16_t number) { return AttributesOf(FindBootOption(number)); }
std::optional<uint32_t> GetDriverOptionAttributes(uint16_t number) { return AttributesOf(FindDriverOption(number)); }

std::vector<uint16_t> ReadBootOrder() { return ReadOrder(u"BootOrder"); }

EFI_STATUS WriteBootOrder(const std::vector<uint16_t>& order) {
  return WriteNvram(u"BootOrder", EFI_GLOBAL_VARIABLE, VARIABLE_NV_BS_RT, BytesIn(order));
}
