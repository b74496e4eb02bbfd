// HTTP on the wire: a GET request, and its response as it arrives.
#pragma once

#include <string>
#include <string_view>

#include "platform/pool.h"
#include "platform/uefi/network.h"

// Empty when it would be too long, or when a control character would break its lines.
std::string BuildHttpRequest(std::string_view host, std::string_view path);

// 0 without a status line.
int GetResponseCode(std::string_view response);

class HttpResponse {
 public:
  // Takes the next piece of the stream. Only a 200 with a Content-Length of at most MAX_UPDATE_SIZE and a body as it
  // stands (no content coding) is accepted, and what follows its body is dropped. After an error the response is of no
  // further use.
  EFI_STATUS Feed(ByteSpan fragment);

  // Whether any of it has arrived.
  bool HasBegun() const { return !header_.empty(); }
  // Whether the server keeps the connection open for the next request: not when it says that it closes it, nor when it
  // speaks the older protocol without saying that it keeps it.
  bool KeepsConnection() const { return keepsConnection_; }

  bool IsComplete() const { return !headerPending_ && received_ == body_.size(); }
  size_t Total() const { return body_.size(); }
  size_t Received() const { return received_; }
  PoolBuffer TakeBody() { return std::move(body_); }

 private:
  // Takes the header's share off the fragment.
  EFI_STATUS FeedHeader(ByteSpan& fragment);

  std::string header_;
  bool headerPending_ = true;
  bool keepsConnection_ = false;
  PoolBuffer body_;
  size_t received_ = 0;
};
