#include <algorithm>
#include <optional>

#include "platform/uefi/hii_config.h"
#include "sandbox/firmware/device_paths.h"
#include "sandbox/firmware/memory.h"
#include "sandbox/firmware/protocols.h"
#include "sandbox/firmware/system.h"
#include "sandbox/hii/hii.h"
#include "sandbox/host/service.h"
#include "sandbox/host/text.h"

namespace sandbox {
namespace {

using Text = std::u16string_view;

constexpr Text HEX_DIGITS = u"0123456789abcdef";
constexpr size_t MAX_FIELD = 0xFFFFFF;
constexpr uint8_t VARSTORE_EFI_OP = 0x26;

struct [[gnu::packed]] EfiVarstore {
  uint8_t opCode, lengthAndScope;
  uint16_t id;
  EFI_GUID guid;
  uint32_t attributes;
  uint16_t size;
};

struct Header {
  EFI_GUID guid;
  std::u16string name;
  Bytes path;
};

struct Field {
  size_t offset, width;
};

// Where the values of a configuration string live: with a driver, or in a variable that its forms declare.
struct Target {
  Header header;
  EFI_HII_CONFIG_ACCESS_PROTOCOL* access = nullptr;
  std::optional<EfiVarstore> variable = {};
};

EFI_HII_CONFIG_ROUTING_PROTOCOL protocol;

// Takes "KEY=digits" off the front; gives the bytes in the order written.
std::optional<Bytes> TakeHex(Text& text, Text key) {
  if (!text.starts_with(key)) return std::nullopt;
  const Text digits = text.substr(key.size(), text.find(u'&', key.size()) - key.size());
  Bytes bytes((digits.size() + 1) / 2);
  for (size_t i = 0; i < digits.size(); ++i) {
    const size_t value = HEX_DIGITS.find(ToLower(digits[i]));
    if (value == Text::npos) return std::nullopt;
    uint8_t& byte = bytes[(i + digits.size() % 2) / 2];
    byte = static_cast<uint8_t>(byte << 4 | value);
  }
  text.remove_prefix(key.size() + digits.size());
  return bytes;
}

std::optional<size_t> TakeNumber(Text& text, Text key) {
  const auto bytes = TakeHex(text, key);
  if (!bytes) return std::nullopt;
  size_t number = 0;
  for (const uint8_t byte : *bytes) number = std::min(number << 8 | byte, MAX_FIELD);
  return number;
}

std::optional<Field> TakeField(Text& text) {
  const auto offset = TakeNumber(text, u"&OFFSET=");
  const auto width = TakeNumber(text, u"&WIDTH=");
  return offset && width ? std::optional(Field{*offset, *width}) : std::nullopt;
}

std::optional<Header> TakeHeader(Text& text) {
  const auto guid = TakeHex(text, u"GUID=");
  const auto name = TakeHex(text, u"&NAME=");
  const auto path = TakeHex(text, u"&PATH=");
  if (!guid || guid->size() != sizeof(EFI_GUID) || !name || !path) return std::nullopt;
  Header header{Load<EFI_GUID>(guid->data()), {}, *path};
  for (size_t i = 0; i + 1 < name->size(); i += 2)
    header.name += static_cast<char16_t>((*name)[i] << 8 | (*name)[i + 1]);
  return header;
}

// The stock firmware answers in lower case.
EFI_STATUS BlockToConfig(const char16_t* request, const uint8_t* block, size_t size, char16_t** configuration,
                         const char16_t** progress) {
  if (!progress || !configuration) return EFI_INVALID_PARAMETER;
  *progress = request;
  *configuration = nullptr;
  if (!request || !block) return EFI_INVALID_PARAMETER;
  Text text = request;
  if (!TakeHeader(text)) return EFI_INVALID_PARAMETER;
  std::u16string result(request, text.data());
  while (!text.empty()) {
    *progress = text.data();
    const auto field = TakeField(text);
    if (!field) return EFI_INVALID_PARAMETER;
    if (field->offset + field->width > size) return EFI_DEVICE_ERROR;
    result.append(*progress, text.data()).append(u"&VALUE=");
    for (size_t i = field->offset + field->width; i-- > field->offset;) {
      result += {HEX_DIGITS[block[i] >> 4], HEX_DIGITS[block[i] & 0xF]};
    }
  }
  *progress = text.data();
  return GivePoolCopy(Terminated(result), configuration);
}

// On success *size is the index of the last byte changed.
EFI_STATUS ConfigToBlock(const char16_t* configuration, uint8_t* block, size_t* size, const char16_t** progress) {
  if (!size || !progress) return EFI_INVALID_PARAMETER;
  *progress = configuration;
  if (!configuration) return EFI_INVALID_PARAMETER;
  Text text = configuration;
  if (!TakeHeader(text)) return EFI_INVALID_PARAMETER;
  size_t end = 0;
  while (text.starts_with(u"&OFFSET=")) {
    *progress = text.data();
    const auto field = TakeField(text);
    auto value = TakeHex(text, u"&VALUE=");
    if (!field || !value) return EFI_INVALID_PARAMETER;
    std::ranges::reverse(*value);
    value->resize(field->width);
    end = std::max(end, field->offset + field->width);
    if (block && field->offset + field->width <= *size) std::ranges::copy(*value, block + field->offset);
  }
  *progress = text.data();
  if (!text.empty()) return EFI_INVALID_PARAMETER;
  if (end > *size || !block) {
    *size = end;
    return block ? EFI_BUFFER_TOO_SMALL : EFI_INVALID_PARAMETER;
  }
  *size = end - 1;
  return EFI_SUCCESS;
}

std::optional<EfiVarstore> FindEfiVarstore(const Bytes& forms, const Header& header) {
  for (size_t at = sizeof(EFI_HII_PACKAGE_HEADER), length; at + 2 <= forms.size(); at += length) {
    length = forms[at + 1] & 0x7F;
    if (length == 0 || length > forms.size() - at) break;
    if (forms[at] != VARSTORE_EFI_OP || length <= sizeof(EfiVarstore)) continue;
    const auto store = Load<EfiVarstore>(&forms[at]);
    const std::u16string name(&forms[at] + sizeof store, &forms[at] + length - 1);
    if (EFI_GUID{store.guid} == header.guid && name == header.name) return store;
  }
  return std::nullopt;
}

EFI_STATUS FindTarget(Text text, Target& target) {
  const auto header = TakeHeader(text);
  if (!header) return EFI_INVALID_PARAMETER;
  target = {*header};
  for (EFI_HANDLE handle : HandlesWith(EFI_DEVICE_PATH_PROTOCOL::GUID)) {
    if (MakePath({NodesOf(FindInterface(handle, EFI_DEVICE_PATH_PROTOCOL::GUID))}) != header->path) continue;
    target.access =
        static_cast<EFI_HII_CONFIG_ACCESS_PROTOCOL*>(FindInterface(handle, EFI_HII_CONFIG_ACCESS_PROTOCOL::GUID));
    for (const PackageList& list : PackageLists()) {
      for (const Bytes& package : list.packages) {
        if (target.variable || list.driver != handle || PackageType(package) != EFI_HII_PACKAGE_FORMS) continue;
        target.variable = FindEfiVarstore(package, *header);
      }
    }
  }
  return target.access || target.variable ? EFI_SUCCESS : EFI_NOT_FOUND;
}

EFI_STATUS ReadVariable(const Target& target, Bytes& data) {
  const auto get = TheSystemTable().RuntimeServices->GetVariable;
  size_t size = 0;
  if (get(target.header.name.c_str(), &target.header.guid, nullptr, &size, nullptr) != EFI_BUFFER_TOO_SMALL) {
    return EFI_NOT_FOUND;
  }
  data.resize(size);
  return get(target.header.name.c_str(), &target.header.guid, nullptr, &size, data.data());
}

EFI_STATUS ExtractOne(const Target& target, const char16_t* request, std::u16string& results) {
  char16_t* answer = nullptr;
  const char16_t* progress;
  Bytes data;
  EFI_STATUS status = target.variable
                          ? ReadVariable(target, data)
                          : CallOut(target.access->ExtractConfig, target.access, request, &progress, &answer);
  if (target.variable && !IsError(status))
    status = BlockToConfig(request, data.data(), data.size(), &answer, &progress);
  if (IsError(status)) return status;
  results.append(results.empty() ? u"" : u"&").append(answer);
  PoolFree(answer);
  return EFI_SUCCESS;
}

EFI_STATUS RouteOne(const Target& target, const char16_t* configuration) {
  const char16_t* progress;
  if (!target.variable) return CallOut(target.access->RouteConfig, target.access, configuration, &progress);
  Bytes data;
  EFI_STATUS status = ReadVariable(target, data);
  size_t size = data.size();
  if (!IsError(status)) status = ConfigToBlock(configuration, data.data(), &size, &progress);
  if (IsError(status)) return status;
  return TheSystemTable().RuntimeServices->SetVariable(target.header.name.c_str(), &target.header.guid,
                                                       target.variable->attributes, data.size(), data.data());
}

// A string may hold parts for several targets, each with its own header.
template <typename Action>
EFI_STATUS ForEachTarget(const char16_t* string, const char16_t** progress, const Action& action) {
  if (!progress) return EFI_INVALID_PARAMETER;
  *progress = string;
  if (!string) return EFI_INVALID_PARAMETER;
  Text text = string;
  do {
    const std::u16string part(text.substr(0, text.find(u"&GUID=")));
    Target target;
    EFI_STATUS status = FindTarget(part, target);
    if (!IsError(status)) status = action(target, part.c_str());
    if (IsError(status)) return status;
    text.remove_prefix(std::min(part.size() + 1, text.size()));
    *progress = text.data();
  } while (!text.empty());
  return EFI_SUCCESS;
}

EFI_STATUS ExtractConfig(const char16_t* request, const char16_t** progress, char16_t** results) {
  if (!results) return EFI_INVALID_PARAMETER;
  std::u16string answers;
  const EFI_STATUS status = ForEachTarget(
      request, progress, [&](const Target& target, const char16_t* part) { return ExtractOne(target, part, answers); });
  return IsError(status) ? status : GivePoolCopy(Terminated(answers), results);
}

EFI_STATUS RouteConfig(const char16_t* configuration, const char16_t** progress) {
  return ForEachTarget(configuration, progress, RouteOne);
}

}  // namespace

void InstallHiiConfigRouting() {
  BindWithoutSelf<ExtractConfig>(protocol.ExtractConfig);
  BindWithoutSelf<RouteConfig>(protocol.RouteConfig);
  BindWithoutSelf<BlockToConfig>(protocol.BlockToConfig);
  BindWithoutSelf<ConfigToBlock>(protocol.ConfigToBlock);
  BindStatus<EFI_UNSUPPORTED>(protocol.ExportConfig);
  BindStatus<EFI_UNSUPPORTED>(protocol.GetAltConfig);
  Install(nullptr, protocol.GUID, &protocol);
}

}  // namespace sandbox
