#include "board/protected_variables.h"

#include <algorithm>
#include <string_view>
#include <utility>
#include <vector>

#include "board/languages.h"
#include "platform/bytes.h"
#include "platform/firmware.h"

namespace board {
namespace {

struct Variable {
  std::u16string_view name;
  uint32_t attributes = 0;
  std::vector<uint8_t> value = {};  // Empty until it is written.
};

Variable variables[] = {{u"PlatformLangCodes"}, {u"OsIndicationsSupported"}, {u"BootOptionSupport"}};
EFI_RUNTIME_SERVICES stock;

Variable* Find(const char16_t* name, const EFI_GUID* guid) {
  if (!name || !guid || *guid != EFI_GLOBAL_VARIABLE) return nullptr;
  Variable* found = std::ranges::find(variables, name, &Variable::name);
  return found == std::end(variables) ? nullptr : found;
}

EFI_STATUS EFIAPI GetVariable(const char16_t* name, const EFI_GUID* guid, uint32_t* attributes, UINTN* size,
                              void* data) {
  const Variable* variable = Find(name, guid);
  if (!variable || variable->value.empty() || !size) return stock.GetVariable(name, guid, attributes, size, data);
  if (attributes) *attributes = variable->attributes;
  if (std::exchange(*size, variable->value.size()) < variable->value.size()) return EFI_BUFFER_TOO_SMALL;
  if (!data) return EFI_INVALID_PARAMETER;
  std::ranges::copy(variable->value, static_cast<uint8_t*>(data));
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI SetVariable(const char16_t* name, const EFI_GUID* guid, uint32_t attributes, UINTN size,
                              const void* data) {
  Variable* variable = Find(name, guid);
  const ByteSpan value(static_cast<const uint8_t*>(data), data ? size : 0);
  if (!variable || value.empty()) {
    const EFI_STATUS status = stock.SetVariable(name, guid, attributes, size, data);
    if (!IsError(status) && *guid == EFI_GLOBAL_VARIABLE && std::u16string_view(name) == u"PlatformLang")
      KeepLanguage(value);
    return status;
  }
  variable->attributes = attributes;
  variable->value.assign(value.begin(), value.end());
  return EFI_SUCCESS;
}

void UseServices(decltype(&GetVariable) get, decltype(&SetVariable) set) {
  EFI_RUNTIME_SERVICES& table = *RuntimeServices();
  table.GetVariable = get;
  table.SetVariable = set;
  table.Hdr.CRC32 = 0;
  uint32_t crc = 0;
  BootServices()->CalculateCrc32(&table, table.Hdr.HeaderSize, &crc);
  table.Hdr.CRC32 = crc;
}

// The operating system is about to reuse the board's memory.
void EFIAPI OnExitBootServices(EFI_EVENT, void*) { UseServices(stock.GetVariable, stock.SetVariable); }

}  // namespace

void ServeProtectedVariables() {
  stock = *RuntimeServices();
  EFI_EVENT event;
  if (IsError(BootServices()->CreateEvent(EVT_SIGNAL_EXIT_BOOT_SERVICES, TPL_NOTIFY, OnExitBootServices, nullptr,
                                          &event))) {
    return;
  }
  UseServices(GetVariable, SetVariable);
}

}  // namespace board
