#include "update/net/http_message.h"

#include "engine/support/print.h"
#include "update/net/text_numbers.h"
#include "update/net/update_archive.h"

namespace {

constexpr size_t MAX_REQUEST_LENGTH = 1023;
constexpr size_t MAX_HEADER_LENGTH = 4096;
constexpr std::string_view HEADER_END = "\r\n\r\n";
constexpr int HTTP_OK = 200;

bool HasControlCharacter(std::string_view text) {
  return std::ranges::any_of(text, [](unsigned char character) { return character < ' '; });
}

bool IsNamed(std::string_view text, std::u16string_view name) {
  return EqualsIgnoringCase(AsciiToUnicodeDup(text), name);
}

// The value of the first field of that name, without the blanks around it.
std::optional<std::string_view> HeaderField(std::string_view header, std::u16string_view name) {
  for (std::string_view line : SplitList(header, '\n')) {
    const size_t colon = line.find(':');
    if (colon == std::string_view::npos || !IsNamed(line.substr(0, colon), name)) continue;
    line.remove_prefix(colon + 1);
    SkipAny(line, " \t");
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) line.remove_suffix(1);
    return line;
  }
  return std::nullopt;
}

std::optional<uint64_t> ContentLength(std::string_view header) {
  auto value = HeaderField(header, u"Content-Length");
  return value ? std::optional(TakeDecimal(*value).value_or(0)) : std::nullopt;
}

bool HasToken(std::string_view list, std::u16string_view token) {
  return std::ranges::any_of(SplitList(list, ','), [&](std::string_view item) {
    SkipAny(item, " \t");
    while (item.ends_with(' ') || item.ends_with('\t')) item.remove_suffix(1);
    return IsNamed(item, token);
  });
}

bool SaysItKeepsConnection(std::string_view header) {
  const std::string_view connection = HeaderField(header, u"Connection").value_or("");
  if (HasToken(connection, u"close")) return false;
  return header.starts_with("HTTP/1.1") || HasToken(connection, u"keep-alive");
}

}  // namespace

std::string BuildHttpRequest(std::string_view host, std::string_view path) {
  if (HasControlCharacter(host) || HasControlCharacter(path)) return {};
  const std::string request =
      UnicodeToAsciiDup(Format(u"GET %a HTTP/1.1\r\n"
                               u"Accept: */*\r\n"
                               u"Host: %a\r\n"
                               u"Connection: Keep-Alive\r\n"
                               u"\r\n",
                               path, host));
  return request.size() <= MAX_REQUEST_LENGTH ? request : std::string();
}

int GetResponseCode(std::string_view response) {
  constexpr size_t CODE_POSITION = std::string_view("HTTP/1.1 ").size();
  constexpr size_t CODE_LENGTH = 3;
  const size_t start = response.find("HTTP/");
  if (start == std::string_view::npos || response.size() - start < CODE_POSITION) return 0;
  std::string_view code = response.substr(start + CODE_POSITION, CODE_LENGTH);
  return TakeDecimal(code).value_or(0);
}

EFI_STATUS HttpResponse::FeedHeader(ByteSpan& fragment) {
  while (!header_.ends_with(HEADER_END)) {
    if (fragment.empty()) return EFI_SUCCESS;
    if (header_.size() == MAX_HEADER_LENGTH) return EFI_PROTOCOL_ERROR;
    header_ += static_cast<char>(fragment.front());
    fragment = fragment.subspan(1);
  }
  if (const int code = GetResponseCode(header_); code != HTTP_OK) {
    DebugPrint("HTTP response code %d\n", code);
    return EFI_PROTOCOL_ERROR;
  }
  keepsConnection_ = SaysItKeepsConnection(header_);
  // The body is taken as it stands, and nothing here could decode it.
  if (const auto coding = HeaderField(header_, u"Content-Encoding"); coding && !IsNamed(*coding, u"identity")) {
    DebugPrint("HTTP content coding %a\n", *coding);
    return EFI_UNSUPPORTED;
  }
  // Only the closing of the connection could end such a body, and that cannot be told from a cut.
  const auto length = ContentLength(header_);
  if (!length) return EFI_CONNECTION_FIN;
  if (*length > MAX_UPDATE_SIZE) return EFI_BAD_BUFFER_SIZE;
  if (*length > 0 && !(body_ = PoolBuffer::Zeroed(*length))) return EFI_OUT_OF_RESOURCES;
  headerPending_ = false;
  return EFI_SUCCESS;
}

EFI_STATUS HttpResponse::Feed(ByteSpan fragment) {
  if (headerPending_) {
    if (const EFI_STATUS status = FeedHeader(fragment); IsError(status)) return status;
  }
  const ByteSpan chunk = fragment.first(std::min(fragment.size(), body_.size() - received_));
  std::ranges::copy(chunk, body_.data() + received_);
  received_ += chunk.size();
  return EFI_SUCCESS;
}
