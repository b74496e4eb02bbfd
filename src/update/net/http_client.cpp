#include "update/net/http_client.h"

#include <memory>

#include "engine/support/print.h"
#include "platform/firmware.h"
#include "update/net/dns_client.h"
#include "update/net/flash_calls.h"
#include "update/net/http_message.h"
#include "update/net/usb_copy.h"
#include "update/text_numbers.h"

namespace {

// The channel ends a silence; this ends a server that keeps trickling.
constexpr unsigned TRANSFER_LIMIT_SECONDS = 30 * 60;

std::unique_ptr<HttpRecord> recordInUse;

struct Progress {
  uint64_t total;
  uint64_t received;
};
Progress progress;

// The name under which downloads are copied to the drives: that of the last entry unzipped.
std::u16string backupFileName = u"Download.zip";

std::optional<EFI_IPv4_ADDRESS> ParseIpv4(std::string_view text) {
  constexpr std::string_view SPACES = " \t\r\n";
  SkipAny(text, SPACES);
  EFI_IPv4_ADDRESS address;
  for (size_t i = 0; i < std::size(address.Addr); ++i) {
    if (i > 0 && !TakeCharacter(text, '.')) return std::nullopt;
    const auto number = TakeDecimal(text);
    if (!number || *number > UINT8_MAX) return std::nullopt;
    address.Addr[i] = *number;
  }
  if (!text.empty() && SPACES.find(text.front()) == std::string_view::npos) return std::nullopt;
  return address;
}

// A timer reads the pair.
void PublishProgress(Progress now) {
  const ScopedTpl tpl(TPL_CALLBACK);
  progress = now;
}

EFI_STATUS HTTP_GET(HttpRecord& http, const char* host, const char* path) {
  if (!host || !path) return EFI_INVALID_PARAMETER;
  std::string request = BuildHttpRequest(host, path);
  if (request.empty()) return EFI_INVALID_PARAMETER;
  return LogFailure("GET Fail = %r\n", http.channel.HttpTransmit(std::move(request)));
}

EFI_STATUS HTTP_RecieveFile(Tcp4pack& channel, PoolBuffer& body) {
  HttpResponse response;
  FlagEvent limit;
  EFI_STATUS status = limit.SetAfter(TRANSFER_LIMIT_SECONDS);
  while (!IsError(status) && !response.IsComplete()) {
    ByteSpan fragment;
    status = limit.IsSet() ? EFI_TIMEOUT : LogFailure("HTTP Receive Fail: %r\n", channel.Receive(fragment));
    if (!IsError(status)) status = response.Feed(fragment);
    PublishProgress({response.Total(), response.Received()});
  }
  PublishProgress({});
  DebugPrint("ReceiveFile fin, Status = %r\n", status);
  if (IsError(status)) {
    // What is left of this response must not be taken for the next one.
    channel.Tcp4Close();
    return status;
  }
  body = response.TakeBody();
  return EFI_SUCCESS;
}

EFI_STATUS UnpackImage(HttpRecord& http) {
  ArchiveEntry entry;
  const EFI_STATUS status = LogFailure("File Unzip fail, Status = %r\n", UnzipRom(http.zipRom, entry));
  if (IsError(status)) return status;
  if (IsError(VerifyUpdateImage(entry.data))) return EFI_SECURITY_VIOLATION;
  http.rom = std::move(entry);
  backupFileName = http.rom.name;
  return EFI_SUCCESS;
}

}  // namespace

EFI_STATUS EFIAPI StrToIpv4(const char16_t* text, EFI_IPv4_ADDRESS* address) {
  const auto parsed = ParseIpv4(UnicodeToAsciiDup(text));
  if (parsed && address) *address = *parsed;
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI HTTPInit(KoltHttpProtocol*, HttpRecord** http, EFI_IPv4_ADDRESS station,
                           EFI_IPv4_ADDRESS subnetMask) {
  recordInUse = std::make_unique<HttpRecord>(station, subnetMask);
  *http = recordInUse.get();
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI HTTPConnect(KoltHttpProtocol*, EFI_HANDLE device, const EFI_IP4_IPCONFIG_DATA* config,
                              HttpRecord* http) {
  return device ? http->channel.Connect(device, config, ResolvedServerAddress()) : EFI_ABORTED;
}

EFI_STATUS EFIAPI GET_Idx(KoltHttpProtocol*, HttpRecord* http, const char* host, const char* path) {
  PoolBuffer text;
  EFI_STATUS status = LogFailure("HTTP_GET cmd fail = %r\n", HTTP_GET(*http, host, path));
  if (!IsError(status)) status = HTTP_RecieveFile(http->channel, text);
  if (!IsError(status)) http->index = AnalyzeIdx({reinterpret_cast<const char*>(text.data()), text.size()});
  return status;
}

EFI_STATUS EFIAPI HttpDisconnect(KoltHttpProtocol*, HttpRecord* http) { return http->channel.Disconnect(); }

EFI_STATUS EFIAPI Download_File(KoltDownloadProtocol* self, const char* host, const char* path, BOOLEAN unzip,
                                BOOLEAN copyToUsb, uint8_t** image, UINTN* size) {
  // The interface may still point to the record of an earlier connection.
  if (!recordInUse || self->HTTPptr != recordInUse.get()) return EFI_NOT_STARTED;
  HttpRecord& http = *recordInUse;
  http.zipRom = {};
  http.rom = {};
  EFI_STATUS status = LogFailure("HTTP_GET File cmd Fail = %r\n", HTTP_GET(http, host, path));
  if (!IsError(status))
    status = LogFailure("HTTP_RecieveFile Fail = %r\n", HTTP_RecieveFile(http.channel, http.zipRom));
  if (!IsError(status) && unzip) status = UnpackImage(http);
  if (IsError(status)) return status;

  if (unzip) {
    *image = http.rom.data.data();
    *size = http.rom.data.size();
  }
  // The copy is a convenience; the update goes ahead without it.
  if (copyToUsb) CopyFileToUSB(backupFileName, unzip ? http.rom.data : http.zipRom);
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI GetDownloadProgress(KoltDownloadProtocol*, uint64_t* total, uint64_t* received) {
  *total = progress.total;
  *received = progress.received;
  return EFI_SUCCESS;
}
