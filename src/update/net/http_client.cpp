#include "update/net/http_client.h"

#include <memory>

#include "engine/support/print.h"
#include "platform/firmware.h"
#include "update/net/dns_client.h"
#include "update/net/http_message.h"
#include "update/net/text_numbers.h"
#include "update/net/usb_copy.h"

namespace {

// A transfer ends when a stretch passes in which less than a fragment arrives, so that a server that trickles cannot
// hold the screen; a slow link that keeps delivering finishes, however long the file. The channel itself ends a
// silence sooner.
constexpr unsigned STALL_SECONDS = 30;
constexpr size_t MIN_BYTES_PER_STRETCH = 4096;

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

// Counts what arrives in each stretch.
class StallWatch {
 public:
  EFI_STATUS Start() { return stretch_.SetAfter(STALL_SECONDS); }
  EFI_STATUS Count(size_t bytes) {
    inStretch_ += bytes;
    if (!stretch_.IsSet()) return EFI_SUCCESS;
    if (std::exchange(inStretch_, 0) < MIN_BYTES_PER_STRETCH) return EFI_TIMEOUT;
    return Start();
  }

 private:
  FlagEvent stretch_;
  size_t inStretch_ = 0;
};

EFI_STATUS HTTP_RecieveFile(Tcp4pack& channel, PoolBuffer& body, HttpResponse& response) {
  StallWatch watch;
  EFI_STATUS status = watch.Start();
  while (!IsError(status) && !response.IsComplete()) {
    ByteSpan fragment;
    status = LogFailure("HTTP Receive Fail: %r\n", channel.Receive(fragment));
    if (!IsError(status)) status = response.Feed(fragment);
    if (!IsError(status)) status = LogFailure("HTTP transfer stalled = %r\n", watch.Count(fragment.size()));
    PublishProgress({response.Total(), response.Received()});
  }
  PublishProgress({});
  DebugPrint("ReceiveFile fin, Status = %r\n", status);
  // After an error, what is left of this response must not be taken for the next one; and a server that closes after
  // its response takes no further request on this connection.
  if (IsError(status) || !response.KeepsConnection()) channel.Tcp4Close();
  if (IsError(status)) return status;
  body = response.TakeBody();
  return EFI_SUCCESS;
}

// A connection that the stack has already seen closed wholly refuses to send or receive (EFI_ACCESS_DENIED).
bool EndedTheConnection(EFI_STATUS status) {
  return status == EFI_CONNECTION_FIN || status == EFI_CONNECTION_RESET || status == EFI_NOT_STARTED ||
         status == EFI_ACCESS_DENIED;
}

// One request and its response. A connection that the server closed is opened again; one that it closes while the
// request is on its way, as a server does when its time for keeping it open runs out, is opened again once.
EFI_STATUS Fetch(HttpRecord& http, const char* host, const char* path, PoolBuffer& body) {
  bool reused = http.channel.IsOpen();
  for (;;) {
    EFI_STATUS status = EFI_SUCCESS;
    if (!http.channel.IsOpen()) status = LogFailure("HTTP reconnect fail = %r\n", http.channel.Reconnect());
    if (IsError(status)) return status;
    HttpResponse response;
    status = HTTP_GET(http, host, path);
    if (!IsError(status)) status = HTTP_RecieveFile(http.channel, body, response);
    if (!std::exchange(reused, false) || !EndedTheConnection(status) || response.HasBegun()) return status;
    DebugPrint("HTTP server closed the connection, connecting again\n");
    http.channel.Tcp4Close();
  }
}

EFI_STATUS UnpackImage(HttpRecord& http, const DownloadCheck& check) {
  ArchiveEntry entry;
  const EFI_STATUS status = LogFailure("File Unzip fail, Status = %r\n", UnzipRom(http.zipRom, entry));
  if (IsError(status)) return status;
  if (IsError(check.Verify(entry.data))) return EFI_SECURITY_VIOLATION;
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
  const EFI_STATUS status = LogFailure("HTTP_GET cmd fail = %r\n", Fetch(*http, host, path, text));
  if (IsError(status)) return status;
  UpdateIndex index = AnalyzeIdx({reinterpret_cast<const char*>(text.data()), text.size()});
  // A page that is not an index, such as a portal's sign-in page, says nothing about the versions there are.
  if (index.count == 0) return LogFailure("Update index unreadable = %r\n", EFI_PROTOCOL_ERROR);
  http->index = std::move(index);
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI HttpDisconnect(KoltHttpProtocol*, HttpRecord* http) { return http->channel.Disconnect(); }

EFI_STATUS DownloadFile(KoltDownloadProtocol* self, const DownloadCheck& check, const char* host, const char* path,
                        BOOLEAN unzip, BOOLEAN copyToUsb, uint8_t** image, UINTN* size) {
  // The interface may still point to the record of an earlier connection.
  if (!recordInUse || self->HTTPptr != recordInUse.get()) return EFI_NOT_STARTED;
  HttpRecord& http = *recordInUse;
  http.zipRom = {};
  http.rom = {};
  EFI_STATUS status = LogFailure("HTTP_RecieveFile Fail = %r\n", Fetch(http, host, path, http.zipRom));
  if (!IsError(status) && unzip) status = UnpackImage(http, check);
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
