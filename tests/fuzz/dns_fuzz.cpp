// Any bytes as the resolver's reply.
#include "sandbox/lasting_machine.h"
#include "update/net/dns_message.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  sandbox::LastingMachine();
  DnsCheckAnswer(BuildDnsQuery(0x1234, "a.b.com"), {data, size});
  return 0;
}
