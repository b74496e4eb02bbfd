/*
 * Checks the network client from its smallest parts up to a DHCP start: DNS queries and answers,
 * random ids, HTTP requests and responses, address parsing, and leases. The parsers are fed byte
 * arrays and strings built here, with no network beneath them. The random number and DHCP tests
 * install small fake protocols on the sandbox machine instead. Those fakes keep their counters and
 * settings in static members, which outlive a single step, so the tests set them again before each
 * part that depends on them.
 */
#include <gtest/gtest.h>

#include <set>

#include "platform/firmware.h"
#include "platform/uefi/dhcp4.h"
#include "platform/uefi/rng.h"
#include "sandbox/machine.h"
#include "update/net/dns_message.h"
#include "update/net/http_client.h"
#include "update/net/http_message.h"
#include "update/net/net_support.h"
#include "update/verify_image.h"

namespace {

using sandbox::Bytes;

// Turns a query into its own response: the question stays, and two answers follow it. The second
// answer's name is a pointer to offset 37, which is where the alias data begins only when the
// query is 25 bytes long (25 + 12 bytes of record header), so this suits "a.b.com" and not a name
// of another length.
Bytes Reply(const Bytes& query) {
  Bytes reply = query;
  // Sets the response, recursion-desired and recursion-available bits, and an answer count of 2.
  reply[2] = 0x81, reply[3] = 0x80, reply[7] = 2;
  // The pointer 0xC0, 12 names the question, which starts right after the 12-byte header. A length
  // of 0x80 has its top bit set, so a parser that took the byte as signed would step backwards
  // instead of on to the address record.
  sandbox::Append(reply, Bytes{0xC0, 12, 0, 5, 0, 1, 0, 0, 0, 60, 0, 0x80});  // An alias of 128 bytes.
  reply.resize(reply.size() + 0x80);
  sandbox::Append(reply, Bytes{0xC0, 37, 0, 1, 0, 1, 0, 0, 0, 60, 0, 4, 198, 51, 100, 80});
  return reply;
}

TEST(Dns, OnlyAWholeAnswerToOurQuestionCounts) {
  sandbox::Machine machine;
  const Bytes query = BuildDnsQuery(0x1234, "a.b.com");
  EXPECT_EQ(query, (Bytes{0x12, 0x34, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1, 'a', 1, 'b', 3, 'c', 'o', 'm', 0, 0, 1, 0, 1}));
  // A DNS label holds at most 63 bytes, so one of 64 yields no query at all.
  EXPECT_TRUE(BuildDnsQuery(1, std::string(64, 'a') + ".com").empty());

  const Bytes reply = Reply(query);
  EXPECT_EQ(DnsCheckAnswer(query, reply), (EFI_IPv4_ADDRESS{198, 51, 100, 80}));
  // The address is the last thing in the reply, so each shorter prefix, the empty one included,
  // lacks part of it.
  for (size_t size = 0; size < reply.size(); ++size) {
    EXPECT_FALSE(DnsCheckAnswer(query, Bytes(reply.begin(), reply.begin() + size))) << size;
  }
  // Either the response bit or the recursion-desired bit will do, beside recursion available.
  Bytes echoed = reply;
  echoed[2] = 0x01;
  EXPECT_TRUE(DnsCheckAnswer(query, echoed));
  // The id's two bytes, recursion available, the counts, the name, the type and the class.
  for (const size_t offset : {0, 1, 3, 5, 7, 13, 22, 24}) {
    // Each of these bytes is non-zero in the reply, so clearing it is a real change. Offset 22,
    // for one, is the low byte of the type: 12 bytes of header, 9 of name, then the type's high
    // byte at 21.
    Bytes wrong = reply;
    wrong[offset] = 0;
    EXPECT_FALSE(DnsCheckAnswer(query, wrong)) << offset;
  }
}

// A generator that counts its calls, and fails when told to.
struct CountingRng {
  static EFI_STATUS EFIAPI GetRNG(EFI_RNG_PROTOCOL*, const EFI_GUID*, UINTN size, uint8_t* value) {
    ++calls;
    if (fails) return EFI_NOT_READY;
    // The same bytes come out on each call, so two numbers can differ only if the caller mixes in
    // something of its own.
    std::fill_n(value, size, 0xA5);
    return EFI_SUCCESS;
  }
  static inline int calls = 0;
  static inline bool fails = false;
  static inline EFI_RNG_PROTOCOL protocol = {nullptr, GetRNG};
};

// An id that is the time of day can be guessed by anyone off the path, who can then forge the answer.
TEST(Dns, IdsAndMagicNumbersDoNotFollowTheClock) {
  sandbox::Machine machine;
  std::set<uint32_t> drawn;
  std::set<uint16_t> ids;
  for (int i = 0; i < 1000; ++i) {
    const uint32_t value = NetRandom32();
    drawn.insert(value);
    ids.insert(static_cast<uint16_t>(value));
  }
  // In the same second, and with nothing but the counter and the clock to go on.
  EXPECT_EQ(drawn.size(), 1000u);
  // Chance alone makes some 16-bit ids collide: 1000 draws from 65536 values give about 1000 * 999
  // / 2 / 65536 = 7.6 repeats, so the bound leaves room for more than twice that.
  EXPECT_GT(ids.size(), 980u);

  // Installed only now, so that the thousand numbers above were drawn without a generator.
  machine.Install(EFI_RNG_PROTOCOL::GUID, &CountingRng::protocol);
  for (const bool fails : {false, true}) {
    CountingRng::calls = 0;
    CountingRng::fails = fails;
    EXPECT_NE(NetRandom32(), NetRandom32());
    // One call for each number, also when the generator fails: a failure is neither retried nor
    // remembered.
    EXPECT_EQ(CountingRng::calls, 2);
  }
}

TEST(Http, TheRequestIsExactAndAPathCannotAddToIt) {
  // The "%d" has to come through as it is, which it would not if the path were used as a format
  // string.
  EXPECT_EQ(BuildHttpRequest("h.example.com", "/a%d.idx"),
            "GET /a%d.idx HTTP/1.1\r\nAccept: */*\r\nHost: h.example.com\r\nConnection: Keep-Alive\r\n\r\n");
  // A refused path gives an empty request, so a line break in it cannot start a header of its own.
  EXPECT_EQ(BuildHttpRequest("h", "/a\rHost: other"), "");
  EXPECT_EQ(BuildHttpRequest("h", std::string(1000, 'a')), "");
}

TEST(Http, TheBodyIsTheSameWhereverTheStreamIsCut) {
  sandbox::Machine machine;
  const std::string stream = "HTTP/1.1 200 OK\r\nX-Content-Length: 1\r\ncontent-length: 5\r\n\r\nhello!";
  // The "!" lies beyond the five bytes of the body and must be dropped. The last cut falls just
  // before the "o", so the first part is incomplete each time. The X- header would end the body
  // after one byte if names were matched by their tail.
  for (size_t cut = 0; cut < stream.size() - 1; ++cut) {
    HttpResponse response;
    ASSERT_EQ(response.Feed(BytesIn(stream).first(cut)), EFI_SUCCESS);
    EXPECT_FALSE(response.IsComplete());
    ASSERT_EQ(response.Feed(BytesIn(stream).subspan(cut)), EFI_SUCCESS);
    ASSERT_TRUE(response.IsComplete());
    const PoolBuffer body = response.TakeBody();
    EXPECT_EQ(std::string(body.begin(), body.end()), "hello");
  }
}

TEST(Http, TheHeaderDecides) {
  sandbox::Machine machine;
  // The huge length is 2^64 + 5, which would wrap to 5 and fit "hello" exactly if the overflow
  // went unnoticed. The 5000 bytes without a line end must be refused rather than gathered for
  // ever.
  const std::pair<std::string, EFI_STATUS> cases[] = {
      {"HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n", EFI_SUCCESS},
      {"HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n", EFI_PROTOCOL_ERROR},
      {"HTTP/1.1 200 OK\r\n\r\nbody", EFI_CONNECTION_FIN},
      {"HTTP/1.1 200 OK\r\nContent-Length: 18446744073709551621\r\n\r\nhello", EFI_BAD_BUFFER_SIZE},
      {"HTTP/1.1 200 OK\r\n" + std::string(5000, 'x'), EFI_PROTOCOL_ERROR},
      // Nothing here could decode it.
      {"HTTP/1.1 200 OK\r\nContent-Encoding: gzip\r\nContent-Length: 5\r\n\r\nhello", EFI_UNSUPPORTED},
      {"HTTP/1.1 200 OK\r\ncontent-encoding:  Identity \r\nContent-Length: 0\r\n\r\n", EFI_SUCCESS},
  };
  for (const auto& [text, status] : cases) {
    HttpResponse response;
    EXPECT_EQ(response.Feed(BytesIn(text)), status) << text;
    // Both responses that succeed have a length of 0, so the end of the header completes them.
    EXPECT_EQ(response.IsComplete(), status == EFI_SUCCESS);
  }
}

TEST(Http, TheServerSaysWhetherTheConnectionStaysOpen) {
  sandbox::Machine machine;
  // Version 1.1 keeps the connection unless told otherwise, and 1.0 closes it unless told
  // otherwise. The option may stand anywhere in a list and in either case.
  const std::pair<std::string, bool> cases[] = {
      {"HTTP/1.1 200 OK\r\n", true},
      {"HTTP/1.1 200 OK\r\nConnection: close\r\n", false},
      {"HTTP/1.1 200 OK\r\nconnection: Keep-Alive, Close\r\n", false},
      {"HTTP/1.0 200 OK\r\n", false},
      {"HTTP/1.0 200 OK\r\nConnection: keep-alive\r\n", true},
      {"HTTP/1.1 200 OK\r\nX-Connection: close\r\n", true},
  };
  for (const auto& [header, keeps] : cases) {
    HttpResponse response;
    ASSERT_EQ(response.Feed(BytesIn(header + "Content-Length: 0\r\n\r\n")), EFI_SUCCESS) << header;
    EXPECT_EQ(response.KeepsConnection(), keeps) << header;
  }
}

TEST(Http, OnlyAValidAddressIsWritten) {
  constexpr EFI_IPv4_ADDRESS UNTOUCHED = {9, 9, 9, 9};
  for (const char16_t* text : {u"10.0.0.256", u"10.0.0", u"10.0.0.1x", u"10..0.1", u""}) {
    EFI_IPv4_ADDRESS address = UNTOUCHED;
    // The status is success even for text that is no address, so a caller can tell only by the
    // value it put there beforehand.
    EXPECT_EQ(StrToIpv4(text, &address), EFI_SUCCESS);
    EXPECT_EQ(address, UNTOUCHED);
  }
  EFI_IPv4_ADDRESS address = UNTOUCHED;
  StrToIpv4(u" \t10.0.0.255\r\n", &address);
  EXPECT_EQ(address, (EFI_IPv4_ADDRESS{10, 0, 0, 255}));
}

// A DHCP driver whose exchange ends at once, without a lease unless it was bound before.
struct FruitlessDhcp {
  static EFI_STATUS EFIAPI GetModeData(EFI_DHCP4_PROTOCOL*, EFI_DHCP4_MODE_DATA* mode) {
    *mode = lease;
    return EFI_SUCCESS;
  }
  static EFI_STATUS EFIAPI Configure(EFI_DHCP4_PROTOCOL*, EFI_DHCP4_CONFIG_DATA*) { return EFI_SUCCESS; }
  static EFI_STATUS EFIAPI Start(EFI_DHCP4_PROTOCOL*, EFI_EVENT done) {
    ++starts;
    // The event is signalled before Start returns, so the caller must cope with an exchange that
    // is over by then. The state in `lease` stays as it was.
    return BootServices()->SignalEvent(done);
  }
  static EFI_STATUS EFIAPI CreateChild(EFI_SERVICE_BINDING_PROTOCOL*, EFI_HANDLE* child) {
    // All children share the one static protocol, so the lease and the count of starts belong to
    // the driver, not to a child.
    return InstallProtocol(*child, &protocol);
  }
  static EFI_STATUS EFIAPI DestroyChild(EFI_SERVICE_BINDING_PROTOCOL*, EFI_HANDLE child) {
    return UninstallProtocol(child, &protocol);
  }

  static inline EFI_DHCP4_MODE_DATA lease = {.State = Dhcp4Init};
  static inline int starts = 0;
  static inline EFI_DHCP4_PROTOCOL protocol = {GetModeData, Configure, Start};
  static inline EFI_SERVICE_BINDING_PROTOCOL binding = {CreateChild, DestroyChild};
};

TEST(Dhcp, AnExchangeWithoutALeaseFailsAndLeavesNothingBehind) {
  sandbox::Machine machine;
  machine.LoadDriver();
  const EFI_HANDLE controller = machine.Install(EFI_DHCP4_PROTOCOL::SERVICE_BINDING_GUID, &FruitlessDhcp::binding);
  KoltCableProtocol* cable = InstallNetClientProtocols(UpdateImageCheck()).koltcable;
  EXPECT_EQ(LocateProtocol<KoltCableProtocol>(), cable);
  // Taken after the first install, so that the counts below show both that a second install adds
  // nothing and that the failed start gives back its child and its events.
  const auto before = std::pair(machine.ProtocolCount(), machine.EventCount());

  EXPECT_EQ(InstallNetClientProtocols(UpdateImageCheck()).koltcable, cable);
  EFI_IP4_IPCONFIG_DATA config = {};
  EXPECT_EQ(cable->Start(cable, controller, &config), EFI_NO_MAPPING);
  EXPECT_EQ(std::pair(machine.ProtocolCount(), machine.EventCount()), before);

  // A controller that is bound already gives its lease at once.
  FruitlessDhcp::lease = {.State = Dhcp4Bound,
                          .ClientAddress = {192, 0, 2, 9},
                          .RouterAddress = {192, 0, 2, 1},
                          .SubnetMask = {255, 255, 255, 0}};
  FruitlessDhcp::starts = 0;
  ASSERT_EQ(cable->Start(cable, controller, &config), EFI_SUCCESS);
  EXPECT_EQ(FruitlessDhcp::starts, 0);
  EXPECT_EQ(std::tuple(config.StationAddress, config.SubnetMask, config.RouteTableSize),
            std::tuple(EFI_IPv4_ADDRESS{192, 0, 2, 9}, EFI_IPv4_ADDRESS{255, 255, 255, 0}, 1u));
  // A subnet and mask of zero match any destination, which makes this the default route through
  // the lease's router.
  const EFI_IP4_ROUTE_TABLE& route = *config.RouteTable;
  EXPECT_EQ(std::tuple(route.SubnetAddress, route.SubnetMask, route.GatewayAddress),
            std::tuple(EFI_IPv4_ADDRESS{}, EFI_IPv4_ADDRESS{}, EFI_IPv4_ADDRESS{192, 0, 2, 1}));
  // The route table comes from the boot pool and belongs to the caller.
  FreeBootPool(config.RouteTable);
}

}  // namespace
