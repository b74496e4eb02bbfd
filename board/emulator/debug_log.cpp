#include "board/emulator/debug_log.h"

#include <string_view>

#include "engine/support/print.h"
#include "platform/firmware.h"
#include "platform/runtime/ports.h"
#include "platform/uefi/status_code.h"

namespace board {
namespace {

constexpr uint16_t DEBUG_CONSOLE_PORT = 0xE9;
constexpr uint32_t CODE_KIND_MASK = 0xFF;

template <typename Char>
void WriteText(const Char* text) {
  for (; *text; ++text) WritePort(DEBUG_CONSOLE_PORT, static_cast<uint8_t>(*text));
}

EFI_STATUS EFIAPI ReportStatusCode(uint32_t type, uint32_t value, uint32_t, const EFI_GUID*,
                                   const EFI_STATUS_CODE_DATA* data) {
  if (data && data->Type == EFI_STATUS_CODE_STRING_DATA::GUID) {
    const auto& text = *reinterpret_cast<const EFI_STATUS_CODE_STRING_DATA*>(data);
    if (text.StringType == EfiStringAscii) WriteText(static_cast<const char*>(text.String));
    if (text.StringType == EfiStringUnicode) WriteText(static_cast<const char16_t*>(text.String));
  } else if (const uint32_t kind = type & CODE_KIND_MASK; kind != EFI_DEBUG_CODE) {
    char16_t line[32];
    SPrintW(line, std::size(line), u"%s code %08X\n", kind == EFI_ERROR_CODE ? u"error" : u"progress", value);
    WriteText(line);
  }
  return EFI_SUCCESS;
}

EFI_STATUS_CODE_PROTOCOL statusCode = {ReportStatusCode};

}  // namespace

// Callers take the first instance, so ours replaces the stock one. Drivers that hold the stock one already go on using
// it.
void InstallDebugLog() {
  for (const EFI_HANDLE handle : LocateHandles(EFI_STATUS_CODE_PROTOCOL::GUID)) {
    UninstallProtocol(handle, HandleProtocol<EFI_STATUS_CODE_PROTOCOL>(handle));
  }
  EFI_HANDLE handle = nullptr;
  InstallProtocol(handle, &statusCode);
}

}  // namespace board
