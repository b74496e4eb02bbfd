#include <gtest/gtest.h>

#include "sandbox/host/freed_secrets.h"
#include "sandbox/machine.h"
#include "update/net/pppoe_link.h"

namespace {

using sandbox::Bytes;
using enum PppProtocol;
using enum PppoeTag;
using Tags = std::vector<std::pair<PppoeTag, Bytes>>;

constexpr EthernetAddress OWN = {2, 0, 0, 0, 0, 1}, CONCENTRATOR = {2, 0, 0, 0, 0, 2}, STRANGER = {2, 0, 0, 0, 0, 3};
constexpr uint16_t SESSION_ID = 0x1234;
const Bytes BIOS = {'B', 'I', 'O', 'S'};

class Pppoe : public testing::Test {
 protected:
  Pppoe() { link.StartDiscovery(); }

  PppoeFrame LastFrame() const { return *CheckPppoePacket(sent.back()); }
  Bytes HostUniq() const { return ByteWriter().Write(*ReadPppoeTags(LastFrame().payload)->hostUniq).Take(); }

  void Discover(PppoeCode code, uint16_t session, const Tags& tags, EthernetAddress from = CONCENTRATOR) {
    ByteWriter payload;
    for (const auto& [type, value] : tags) AppendPppoeTag(payload, type, value);
    link.Receive_PPPOE_Frame(BuildPppoeFrame({OWN, from, ETHER_TYPE_DISCOVERY, code, session, payload.Bytes()}));
  }
  void Offer() { Discover(PppoeCode::PADO, 0, {{SERVICE_NAME, BIOS}, {AC_NAME, {'a'}}, {HOST_UNIQ, HostUniq()}}); }
  void OpenSession() {
    Offer();
    Discover(PppoeCode::PADS, SESSION_ID, {{SERVICE_NAME, BIOS}, {HOST_UNIQ, HostUniq()}});
  }

  // Gives the last PPP packet that was sent in answer, from its code on; empty without one.
  Bytes Tell(PppProtocol protocol, const Bytes& packet, EthernetAddress from = CONCENTRATOR) {
    sent.clear();
    const Bytes payload = ByteWriter().WriteBigEndian(uint16_t(protocol)).WriteBytes(packet).Take();
    link.Receive_PPPOE_Frame(BuildPppoeFrame({OWN, from, ETHER_TYPE_SESSION, PppoeCode::SESSION, SESSION_ID, payload}));
    return sent.empty() ? Bytes() : Bytes(sent.back().begin() + PPPOE_FRAME_HEADER_SIZE + 2, sent.back().end());
  }
  void OpenLink(const Bytes& request = {1, 1, 0, 4}) {
    OpenSession();
    Tell(LCP, request);
    Tell(LCP, {2, 1, 0, 4});
    ASSERT_EQ(link.Ppp().lcp.state, PppState::OPENED);
  }

  sandbox::Machine machine;
  std::vector<Bytes> sent;
  PppoeLink link{OWN, {"user", "secret"}, [this](Bytes frame) { sent.push_back(std::move(frame)); }};
};

TEST_F(Pppoe, BadOffersNeitherCountNorProlongDiscovery) {
  for (int tick = 0; tick < 6; ++tick) {
    const Tags::value_type service = {SERVICE_NAME, BIOS}, name = {AC_NAME, {'a'}}, uniq = {HOST_UNIQ, HostUniq()};
    for (const Tags& tags : {Tags{service, uniq}, Tags{service, name}, Tags{service, name, {HOST_UNIQ, {1, 0}}},
                             Tags{service, name, {HOST_UNIQ, {9, 9, 9, 9}}}, Tags{{SERVICE_NAME, {'x'}}, name, uniq},
                             Tags{service, name, uniq, {GENERIC_ERROR, {}}}}) {
      Discover(PppoeCode::PADO, 0, tags);
    }
    EXPECT_EQ(link.State(), PPPOEState::PADI_SENT);
    link.Tick();
  }
  EXPECT_EQ(sent.size(), 6u);
  EXPECT_EQ(link.Failure(), PppoeFailure::DISCOVERY);
}

TEST_F(Pppoe, ALongCookieComesBackAndAnotherServiceIsDeclined) {
  const Bytes cookie(1000, 7);
  Discover(PppoeCode::PADO, 0, {{SERVICE_NAME, BIOS}, {AC_NAME, {}}, {HOST_UNIQ, HostUniq()}, {AC_COOKIE, cookie}});
  EXPECT_TRUE(std::ranges::equal(*ReadPppoeTags(LastFrame().payload)->acCookie, cookie));
  Discover(PppoeCode::PADS, SESSION_ID, {{SERVICE_NAME, {'x'}}, {HOST_UNIQ, HostUniq()}});
  EXPECT_EQ(std::pair(LastFrame().code, LastFrame().sessionId), std::pair(PppoeCode::PADT, SESSION_ID));
  EXPECT_EQ(link.Failure(), PppoeFailure::DISCOVERY);
}

TEST_F(Pppoe, OnlyTheConcentratorGivesUsesAndEndsTheSession) {
  Offer();
  const Tags confirmation = {{SERVICE_NAME, BIOS}, {HOST_UNIQ, HostUniq()}};
  Discover(PppoeCode::PADS, 1, confirmation, STRANGER);
  Discover(PppoeCode::PADS, SESSION_ID, confirmation);
  EXPECT_EQ(link.SessionId(), SESSION_ID);
  EXPECT_EQ(Tell(LCP, {1, 1, 0, 4}, STRANGER), Bytes());
  // Nor is a frame of another session, one with a code, or one for another station.
  const Bytes request = {0xC0, 0x21, 1, 1, 0, 4};
  for (const PppoeFrame& frame :
       {PppoeFrame{OWN, CONCENTRATOR, ETHER_TYPE_SESSION, PppoeCode::SESSION, 1, request},
        PppoeFrame{OWN, CONCENTRATOR, ETHER_TYPE_SESSION, PppoeCode::PADS, SESSION_ID, request},
        PppoeFrame{STRANGER, CONCENTRATOR, ETHER_TYPE_SESSION, PppoeCode::SESSION, SESSION_ID, request}}) {
    sent.clear();
    link.Receive_PPPOE_Frame(BuildPppoeFrame(frame));
    EXPECT_TRUE(sent.empty()) << frame.sessionId;
  }
  EXPECT_NE(Tell(LCP, {1, 1, 0, 4}), Bytes());
  Discover(PppoeCode::PADT, SESSION_ID, {}, STRANGER);
  Discover(PppoeCode::PADT, 1, {});
  EXPECT_EQ(link.State(), PPPOEState::SESSION);
  Discover(PppoeCode::PADT, SESSION_ID, {});
  EXPECT_EQ(link.State(), PPPOEState::TERMINATED);
}

TEST_F(Pppoe, TheLinkIsClosedBeforeTheSessionEnds) {
  OpenLink();
  sent.clear();
  ASSERT_TRUE(link.CloseLink());
  EXPECT_FALSE(link.IsLinkClosed());
  ASSERT_EQ(sent.size(), 1u);
  const PppoeFrame request = *CheckPppoePacket(sent[0]);
  EXPECT_EQ(request.etherType, ETHER_TYPE_SESSION);
  EXPECT_EQ(Bytes(request.payload.begin(), request.payload.end()), (Bytes{0xC0, 0x21, 5, request.payload[3], 0, 4}));
  Tell(LCP, {6, request.payload[3], 0, 4});
  EXPECT_TRUE(link.IsLinkClosed());
  sent.clear();
  link.PPPOETerminate();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(LastFrame().code, PppoeCode::PADT);

  // Ended at once, the session still closes its link first.
  link.StartDiscovery();
  OpenLink();
  sent.clear();
  link.PPPOETerminate();
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(CheckPppoePacket(sent[0])->payload[2], 5);
  EXPECT_EQ(LastFrame().code, PppoeCode::PADT);
}

TEST_F(Pppoe, AnswersQuoteOnlyWhatWasReceived) {
  OpenSession();
  const struct {
    PppProtocol protocol;
    Bytes packet, answer;
  } cases[] = {
      {LCP, {1, 5, 0, 8, 3, 4, 0xC2, 0x27}, {3, 5, 0, 8, 3, 4, 0xC0, 0x23}},
      {LCP, {1, 6, 0, 11, 1, 4, 5, 0xD4, 13, 3, 6}, {4, 6, 0, 7, 13, 3, 6}},
      {LCP, {1, 7, 0, 6, 13, 0}, {}},
      {LCP, {1, 7, 0, 6, 13, 9}, {}},
      {LCP, {5, 8, 4, 0, 1}, {}},
      {LCP, {9, 8, 0, 5, 1}, {}},
      {LCP, {99, 9, 0, 5, 1, 0xEE}, {7, 9, 0, 9, 99, 9, 0, 5, 1}},
      {PppProtocol(0x8057), {1, 1, 0xFF, 0xFF}, {8, 1, 0, 10, 0x80, 0x57, 1, 1, 0xFF, 0xFF}},
      {IP, {0x45, 0, 0, 4}, {}},
  };
  for (const auto& test : cases) EXPECT_EQ(Tell(test.protocol, test.packet), test.answer) << &test - cases;
}

TEST_F(Pppoe, TheAssignedAddressSurvivesThePeersLateRequest) {
  OpenLink();
  IPCPService& ipcp = link.Ppp().ipcp;
  EXPECT_EQ(Tell(IPCP, {1, 1, 0, 10, 129, 6, 0, 0, 0, 0}), (Bytes{4, 1, 0, 10, 129, 6, 0, 0, 0, 0}));
  EXPECT_EQ(Tell(IPCP, {3, 1, 0, 22, 3, 6, 10, 0, 0, 2, 129, 6, 1, 2, 3, 4, 131, 6, 5, 6, 7, 8}),
            (Bytes{1, 1, 0, 22, 3, 6, 10, 0, 0, 2, 129, 6, 1, 2, 3, 4, 131, 6, 5, 6, 7, 8}));
  Tell(IPCP, {2, 1, 0, 4});
  Tell(IPCP, {1, 2, 0, 10, 3, 6, 10, 0, 0, 1});
  EXPECT_EQ(ipcp.state, PppState::OPENED);
  EXPECT_EQ(ipcp.Address(), (EFI_IPv4_ADDRESS{10, 0, 0, 2}));
  EXPECT_EQ(ipcp.PrimaryDns(), (EFI_IPv4_ADDRESS{1, 2, 3, 4}));
}

TEST_F(Pppoe, ARefusedAddressTakesTheLinkDown) {
  OpenLink();
  Tell(IPCP, {4, 1, 0, 10, 3, 6, 0, 0, 0, 0});
  link.Tick();
  EXPECT_EQ(link.Failure(), PppoeFailure::IPCP);
}

TEST_F(Pppoe, ALaterChallengeLeavesTheNetworkOpen) {
  OpenLink({1, 1, 0, 9, 3, 5, 0xC2, 0x23, 5});
  EXPECT_FALSE(link.Ppp().LoginAccepted());
  EXPECT_EQ(Tell(CHAP, {1, 7, 0, 6, 16, 1}), Bytes()) << "the challenge is shorter than it claims";
  Tell(CHAP, {3, 7, 0, 4});
  Tell(IPCP, {1, 1, 0, 4});
  Tell(IPCP, {2, 1, 0, 4});
  Tell(CHAP, {3, 8, 0, 4});
  EXPECT_EQ(link.Ppp().ipcp.state, PppState::OPENED);
}

// PAP carries the password itself.
TEST_F(Pppoe, NoFreedBlockHoldsThePassword) {
  const sandbox::FreedSecretWatch watch({BytesIn(std::string_view("secr"))});
  OpenLink({1, 1, 0, 8, 3, 4, 0xC0, 0x23});
  sent.clear();
  link.Ppp().PAP_Send_Authentication();
  EXPECT_EQ(watch.Copies(), 0);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_TRUE(std::ranges::equal(ByteSpan(sent[0]).last(6), BytesIn(std::string_view("secret"))));
}

}  // namespace
