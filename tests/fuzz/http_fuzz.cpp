// Any bytes as a server's response. The first byte gives the size of the pieces in which the rest arrives.
#include <cstdlib>

#include "platform/byte_reader.h"
#include "sandbox/lasting_machine.h"
#include "update/net/http_message.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  sandbox::LastingMachine();
  ByteReader stream({data, size});
  const size_t piece = stream.Read<uint8_t>() + 1;
  HttpResponse response;
  while (!stream.AtEnd() && !IsError(response.Feed(stream.ReadBytes(std::min(piece, stream.Remaining()))))) {
    if (response.Received() > response.Total()) std::abort();
  }
  return 0;
}
