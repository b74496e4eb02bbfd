// Receiving a file must cost in step with its size.
#include <cstdlib>

#include "bench/bench.h"
#include "sandbox/machine.h"
#include "update/net/http_message.h"

namespace {

constexpr size_t MEBIBYTE = 1 << 20;

void Receive(size_t size, std::vector<PoolBuffer>& bodies) {
  const std::vector<uint8_t> fragment(4096, 'x');
  HttpResponse response;
  const std::string header = "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(size) + "\r\n\r\n";
  if (IsError(response.Feed(BytesIn(header)))) std::abort();
  while (!response.IsComplete()) response.Feed(fragment);
  bodies.push_back(response.TakeBody());
}

// The bodies are kept, or the smaller size alone would run in memory that the host has already mapped and cached.
double SecondsFor(size_t size) {
  std::vector<PoolBuffer> bodies;
  return bench::Seconds([&] { Receive(size, bodies); });
}

const bench::Figure DOWNLOAD("download_scaling", 10, [] {
  sandbox::Machine machine;
  const double small = SecondsFor(4 * MEBIBYTE);
  return SecondsFor(32 * MEBIBYTE) / small;
});

}  // namespace
