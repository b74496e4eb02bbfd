#include "engine/support/status_code.h"

#include "platform/firmware.h"

namespace {

EFI_STATUS Report(uint32_t type, uint32_t value, const EFI_STATUS_CODE_DATA* data) {
  static EFI_STATUS_CODE_PROTOCOL* protocol;
  if (!protocol) protocol = LocateProtocol<EFI_STATUS_CODE_PROTOCOL>();
  return protocol ? protocol->ReportStatusCode(type, value, 0, nullptr, data) : EFI_NOT_FOUND;
}

}  // namespace

EFI_STATUS LibReportStatusCode(uint32_t type, uint32_t value) { return Report(type, value, nullptr); }

void ReportDebugText(const char* text) {
  if (!SystemTable()) return;
  using Data = EFI_STATUS_CODE_STRING_DATA;
  constexpr uint16_t HEADER_SIZE = sizeof(EFI_STATUS_CODE_DATA);
  const Data data = {{HEADER_SIZE, sizeof(Data) - HEADER_SIZE, Data::GUID}, EfiStringAscii, text};
  Report(EFI_DEBUG_CODE, 0, &data.DataHeader);
}
