// A hostile concentrator. The input is a series of frames, each after its 16-bit length; an empty one is a timer tick.
// Whatever comes in, what goes out is a well-formed frame that fits the wire.
#include <cstdlib>

#include "platform/byte_reader.h"
#include "sandbox/lasting_machine.h"
#include "update/net/pppoe_link.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  sandbox::LastingMachine();
  PppoeLink link({2, 0, 0, 0, 0, 1}, {"user", "secret"}, [](std::vector<uint8_t> frame) {
    if (!CheckPppoePacket(frame) || frame.size() > ETHERNET_HEADER_SIZE + 1500) std::abort();
  });
  link.StartDiscovery();
  for (ByteReader reader({data, size}); !reader.AtEnd();) {
    const ByteSpan frame = reader.ReadBytes(reader.ReadBigEndian<uint16_t>());
    // A copy, so that reading past one frame does not land in the next.
    frame.empty() ? link.Tick() : link.Receive_PPPOE_Frame(std::vector(frame.begin(), frame.end()));
  }
  link.PPPOETerminate();
  return 0;
}
