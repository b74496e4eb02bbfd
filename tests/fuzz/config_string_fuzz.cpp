// A driver's reply and a driver's request, each as any text.
#include <cstdlib>

#include "engine/hii/config_string.h"
#include "engine/hii/variable_config_access.h"
#include "engine/support/strings.h"
#include "sandbox/firmware/runtime.h"
#include "sandbox/machine.h"

namespace {

// Reads the input as a driver's reply, then serves it as a request. For both kinds of store the
// reply falls back to the raw text when no body is parsed, and is decoded into buffers of several
// widths; their hex digits, read back and written again, must come out the same or the run aborts.
// PrepareMachine has to come before ServeRequest, which uses the machine's variables.
void DecodeReply(std::u16string_view reply) {
  for (const VarstoreKind kind : {VarstoreKind::Buffer, VarstoreKind::NameValue}) {
    const std::u16string_view body = ParseConfigResponse(reply, kind).value_or(reply);
    for (const size_t width : {1, 8, 9, 40}) {
      std::vector<uint8_t> value(width);
      DecodeConfigBlocks(body, 2, value);
      ConfigHexToBuffer(FindConfigValue(body, u"Name").value_or(body), value);

      std::vector<uint8_t> again(width);
      const std::u16string digits = BufferToConfigHex(value);
      ConfigHexToBuffer(digits, again);
      if (BufferToConfigHex(again) != digits) std::abort();
    }
  }
}

// One machine serves every input: making it takes far longer than a run.
void PrepareMachine() {
  static constexpr uint8_t PATH[] = {1, 1, 6, 0, 2, 0x1F, 0x7F, 0xFF, 4, 0};
  static sandbox::Machine machine({.modes = {}});
  [[maybe_unused]] static const EFI_HANDLE device = machine.Install(EFI_DEVICE_PATH_PROTOCOL::GUID, PATH);
  // Variables left by an earlier input could change the result, and a finding would not repeat
  // from its input alone.
  sandbox::EraseVariables();
}

void ServeRequest(const std::u16string& request) {
  const char16_t* progress = nullptr;
  char16_t* results = nullptr;
  VariableConfigAccess().RouteConfig(&VariableConfigAccess(), request.c_str(), &progress);
  // "A&VALUE=1" asks for "A"; without that mark, find gives npos and substr keeps the whole text.
  const std::u16string question = request.substr(0, request.find(u"&VALUE="));
  if (!IsError(VariableConfigAccess().ExtractConfig(&VariableConfigAccess(), question.c_str(), &progress, &results))) {
    FreeBootPool(results);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::u16string text = AsciiToUnicodeDup({reinterpret_cast<const char*>(data), size});
  PrepareMachine();
  DecodeReply(text);
  ServeRequest(text);
  return 0;
}
