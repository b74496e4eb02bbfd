#include "engine/hii/variable_config_access.h"

#include "engine/hii/config_string.h"
#include "engine/support/device_paths.h"
#include "engine/support/hex.h"
#include "engine/support/nvram.h"
#include "platform/firmware.h"

namespace {

constexpr size_t MAX_NAME_LENGTH = 80;
constexpr size_t DIGITS_PER_CHARACTER = 4;
// IFR gives a varstore's size in 16 bits.
constexpr size_t MAX_VARSTORE_SIZE = UINT16_MAX;

struct Target {
  EFI_GUID guid = {};
  std::u16string name;
  std::u16string_view rest;  // from the '&' after the name
};

bool Take(std::u16string_view& text, std::u16string_view prefix) {
  if (!text.starts_with(prefix)) return false;
  text.remove_prefix(prefix.size());
  return true;
}

// On failure `progress` tells where.
std::optional<Target> ParseHeader(const char16_t* config, const char16_t*& progress) {
  progress = config;
  Target target;
  std::u16string_view text = config ? config : u"";
  if (!Take(text, u"GUID=") || ConfigHexToBytes(text, MutableBytesOf(target.guid)) != sizeof(EFI_GUID)) {
    return std::nullopt;
  }
  text.remove_prefix(2 * sizeof(EFI_GUID));
  progress = text.data();
  if (!Take(text, u"&NAME=")) return std::nullopt;
  target.name = HexToUnicodeBuffer(LeadingHexDigits(text.substr(0, MAX_NAME_LENGTH * DIGITS_PER_CHARACTER)));
  target.rest = text.substr(target.name.size() * DIGITS_PER_CHARACTER);
  progress = target.rest.data();
  if (!target.rest.starts_with(u'&')) return std::nullopt;
  progress = config;
  return target;
}

bool NamesExistingDevice(std::u16string_view config) {
  const std::u16string_view digits = FindConfigValue(config, u"PATH").value_or(u"");
  PoolBuffer bytes = PoolBuffer::Zeroed(digits.size() / 2);
  ConfigHexToBytes(digits, bytes);
  if (!IsWellFormedDevicePath(bytes)) return false;
  const auto* path = reinterpret_cast<const EFI_DEVICE_PATH_PROTOCOL*>(bytes.data());
  const bool knownType =
      (path->Type >= HARDWARE_DEVICE_PATH && path->Type <= BBS_DEVICE_PATH) || path->Type == END_DEVICE_PATH_TYPE;
  EFI_HANDLE device = nullptr;
  return knownType && !IsError(BootServices()->LocateDevicePath(&EFI_DEVICE_PATH_PROTOCOL::GUID, &path, &device));
}

// Config routings differ in the error with which they ask for a larger block, but all say how large.
EFI_STATUS ConfigToGrowingBlock(EFI_HII_CONFIG_ROUTING_PROTOCOL* routing, const char16_t* config, PoolBuffer& block,
                                const char16_t** progress) {
  for (;;) {
    UINTN size = block.size();
    const EFI_STATUS status = routing->ConfigToBlock(routing, config, block.data(), &size, progress);
    const bool wantsRoom =
        status == EFI_BUFFER_TOO_SMALL || status == EFI_DEVICE_ERROR || (status == EFI_INVALID_PARAMETER && !block);
    if (!wantsRoom || size <= block.size() || size > MAX_VARSTORE_SIZE) return status;
    if (!block.Resize(size)) return EFI_OUT_OF_RESOURCES;
  }
}

EFI_STATUS EFIAPI ExtractConfig(EFI_HII_CONFIG_ACCESS_PROTOCOL*, const char16_t* request, const char16_t** progress,
                                char16_t** results) {
  if (!progress || !results) return EFI_INVALID_PARAMETER;
  const std::optional<Target> target = ParseHeader(request, *progress);
  if (!target) return EFI_INVALID_PARAMETER;
  auto* routing = LocateProtocol<EFI_HII_CONFIG_ROUTING_PROTOCOL>();
  if (!routing) return EFI_NOT_FOUND;
  PoolBuffer value;
  EFI_STATUS status = ReadVariableToPool(target->name.c_str(), target->guid, nullptr, value);
  if (IsError(status)) return status;

  if (FindConfigValue(target->rest, u"OFFSET")) {
    return routing->BlockToConfig(routing, request, value.data(), value.size(), results, progress);
  }
  const std::u16string wholeRequest = request + BuildOffsetWidth(0, value.size());
  status = routing->BlockToConfig(routing, wholeRequest.c_str(), value.data(), value.size(), results, progress);
  *progress = target->rest.data() + target->rest.size();
  return status;
}

EFI_STATUS EFIAPI RouteConfig(EFI_HII_CONFIG_ACCESS_PROTOCOL*, const char16_t* configuration,
                              const char16_t** progress) {
  if (!progress) return EFI_INVALID_PARAMETER;
  const std::optional<Target> target = ParseHeader(configuration, *progress);
  if (!target) return EFI_INVALID_PARAMETER;
  auto* routing = LocateProtocol<EFI_HII_CONFIG_ROUTING_PROTOCOL>();
  if (!routing || !NamesExistingDevice(target->rest)) return EFI_NOT_FOUND;

  uint32_t attributes = 0;
  PoolBuffer value;
  EFI_STATUS status = ReadVariableToPool(target->name.c_str(), target->guid, &attributes, value);
  if (status == EFI_NOT_FOUND) {
    attributes = VARIABLE_NV_BS;
  } else if (IsError(status)) {
    return status;
  }
  status = ConfigToGrowingBlock(routing, configuration, value, progress);
  return IsError(status) ? status : WriteNvram(target->name.c_str(), target->guid, attributes, value);
}

EFI_STATUS EFIAPI Callback(EFI_HII_CONFIG_ACCESS_PROTOCOL*, EFI_BROWSER_ACTION, EFI_QUESTION_ID, uint8_t,
                           EFI_IFR_TYPE_VALUE*, EFI_BROWSER_ACTION_REQUEST*) {
  return EFI_UNSUPPORTED;
}

EFI_HII_CONFIG_ACCESS_PROTOCOL variableConfigAccess = {ExtractConfig, RouteConfig, Callback};

}  // namespace

EFI_HII_CONFIG_ACCESS_PROTOCOL& VariableConfigAccess() { return variableConfigAccess; }
