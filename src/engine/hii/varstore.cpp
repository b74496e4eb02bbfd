#include "engine/hii/varstore.h"

#include "engine/hii/callback_context.h"
#include "engine/hii/config_string.h"
#include "engine/hii/hii_protocols.h"
#include "engine/hii/hii_strings.h"
#include "engine/support/device_paths.h"
#include "engine/support/hex.h"
#include "platform/firmware.h"

namespace {

// A network adapter's own settings, which the engine only ever reads.
constexpr EFI_GUID UNDI_NV_DATA_GUID = Guid("A31ABB16-C627-475B-988E-7EE0776740F3");
constexpr char16_t UNDI_NV_DATA_NAME[] = u"UndiNVData";

EFI_STATUS RouteConfig(const std::u16string& configuration) {
  if (const EFI_STATUS status = LocateHiiProtocols(); IsError(status)) return status;
  const ScopedFlag inCall(Browsing().inCallback);
  const char16_t* progress = nullptr;
  return Hii().configRouting->RouteConfig(Hii().configRouting, configuration.c_str(), &progress);
}

// Config routing does not know the names of a name/value varstore, so their driver is asked directly.
EFI_STATUS ExtractConfig(const VariableRecord& variable, const std::u16string& request, char16_t** response) {
  const ScopedCallbackContext context(variable.hiiHandle, 0);
  const ScopedFlag inCall(Browsing().inCallback);
  const char16_t* progress = nullptr;
  if (!variable.HasFlag(VARIABLE_FLAG_NAME_VALUE)) {
    return Hii().configRouting->ExtractConfig(Hii().configRouting, request.c_str(), &progress, response);
  }
  EFI_HII_CONFIG_ACCESS_PROTOCOL* access = nullptr;
  if (const EFI_STATUS status = LocateConfigAccess(variable.hiiHandle, access); IsError(status)) return status;
  return access->ExtractConfig(access, request.c_str(), &progress, response);
}

}  // namespace

EFI_STATUS GetConfigHeader(const VariableRecord& variable, std::u16string& header) {
  EFI_HANDLE driver = nullptr;
  if (const EFI_STATUS status = GetHiiDriverHandle(variable.hiiHandle, driver); IsError(status)) return status;
  const auto* path = driver ? HandleProtocol<EFI_DEVICE_PATH_PROTOCOL>(driver) : nullptr;
  header = BuildConfigHeader(variable.guid, variable.name, DevicePathBytes(path));
  return EFI_SUCCESS;
}

EFI_STATUS ExtractVarstoreValue(const VariableRecord& variable, size_t offset, MutableByteSpan value) {
  std::u16string request;
  if (const EFI_STATUS status = LocateHiiProtocols(); IsError(status)) return status;
  if (const EFI_STATUS status = GetConfigHeader(variable, request); IsError(status)) return status;
  const bool named = variable.HasFlag(VARIABLE_FLAG_NAME_VALUE);
  request += named ? u"&" + variable.name : BuildOffsetWidth(offset, value.size());

  char16_t* text = nullptr;
  if (const EFI_STATUS status = ExtractConfig(variable, request, &text); IsError(status)) return status;
  const PoolPtr<char16_t> response(text);
  const auto body = ParseConfigResponse(text ? text : u"", named ? VarstoreKind::NameValue : VarstoreKind::Buffer);
  if (!body) return EFI_NOT_FOUND;
  if (!named) return DecodeConfigBlocks(*body, offset, value).value_or(0) != 0 ? EFI_SUCCESS : EFI_NOT_FOUND;

  const std::optional<std::u16string_view> digits = FindConfigValue(*body, variable.name);
  if (!digits) return EFI_NOT_FOUND;
  ConfigHexToBuffer(*digits, value);
  return EFI_SUCCESS;
}

EFI_STATUS RouteVarstoreValue(const VariableRecord& variable, ByteSpan value) {
  if (variable.guid == UNDI_NV_DATA_GUID && variable.name == UNDI_NV_DATA_NAME) return EFI_SUCCESS;
  std::u16string configuration;
  if (const EFI_STATUS status = GetConfigHeader(variable, configuration); IsError(status)) return status;
  if (variable.HasFlag(VARIABLE_FLAG_NAME_VALUE)) {
    configuration += u"&" + variable.name + u"=" + BufferToConfigHex(value) + u"&";
  } else {
    configuration += BuildOffsetWidth(0, value.size()) + u"&VALUE=" + BufferToHexString(value);
  }
  return RouteConfig(configuration);
}

EFI_STATUS RouteActionQuestionConfig(const QuestionRecord& question) {
  if (!question.opcode) return EFI_UNSUPPORTED;
  const auto* action = IfrAs<EFI_IFR_ACTION>(question.opcode);
  if (!action || action->Header.OpCode != EFI_IFR_ACTION_OP || action->QuestionConfig == 0) return EFI_SUCCESS;
  const std::u16string configuration = GetHiiString(question.hiiHandle, action->QuestionConfig);
  return configuration.empty() ? EFI_SUCCESS : RouteConfig(configuration);
}
