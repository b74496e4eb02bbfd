#include "update/net/pppoe_link.h"

#include <algorithm>

#include "engine/support/print.h"

namespace {

constexpr std::string_view SERVICE_NAME = "BIOS";
constexpr unsigned MAX_RESENDS = 5;

bool IsOurService(ByteSpan name) { return std::ranges::equal(name, BytesIn(SERVICE_NAME)); }

bool IsDown(PppState state) {
  return state == PppState::STARTING || state == PppState::CLOSED || state == PppState::STOPPED;
}

void Drop(const char* reason) { DebugPrint("%a\n", reason); }

}  // namespace

PppoeLink::PppoeLink(EthernetAddress ownMac, const PppoeConfig& config,
                     std::function<void(std::vector<uint8_t>)> sendFrame)
    : ownMac_(ownMac), sendFrame_(std::move(sendFrame)), ppp_(config, [this](ByteSpan packet) {
        sendFrame_(
            BuildPppoeFrame({concentratorMac_, ownMac_, ETHER_TYPE_SESSION, PppoeCode::SESSION, sessionId_, packet}));
      }) {}

void PppoeLink::StartDiscovery() {
  state_ = PPPOEState::PADI_SENT;
  failure_ = PppoeFailure::NONE;
  resendCount_ = 0;
  SendDiscoveryRequest();
}

void PppoeLink::SendDiscoveryRequest() {
  const bool isPadr = state_ == PPPOEState::PADR_SENT;
  ByteWriter tags;
  AppendPppoeTag(tags, PppoeTag::SERVICE_NAME, BytesIn(SERVICE_NAME));
  AppendPppoeTag(tags, PppoeTag::HOST_UNIQ, BytesOf(++hostUniq_));
  if (isPadr && acCookie_) AppendPppoeTag(tags, PppoeTag::AC_COOKIE, *acCookie_);
  sendFrame_(BuildPppoeFrame({.destination = isPadr ? concentratorMac_ : BROADCAST_MAC,
                              .source = ownMac_,
                              .code = isPadr ? PppoeCode::PADR : PppoeCode::PADI,
                              .payload = tags.Bytes()}));
}

void PppoeLink::SendPADT(uint16_t sessionId) {
  sendFrame_(BuildPppoeFrame({concentratorMac_, ownMac_, ETHER_TYPE_DISCOVERY, PppoeCode::PADT, sessionId}));
}

bool PppoeLink::CloseLink() {
  LCPService& lcp = ppp_.lcp;
  // Only a link that negotiates or is open has anything to close.
  if (state_ != PPPOEState::SESSION || lcp.state < PppState::REQ_SENT) return false;
  lcp.LCP_Send_Terminate_Req();
  return true;
}

bool PppoeLink::IsLinkClosed() const { return state_ != PPPOEState::SESSION || ppp_.lcp.state < PppState::CLOSING; }

void PppoeLink::PPPOETerminate() {
  if (state_ == PPPOEState::SESSION && ppp_.lcp.state != PppState::CLOSING) CloseLink();
  if (state_ == PPPOEState::SESSION) SendPADT(sessionId_);
  state_ = PPPOEState::IDLE;
  acCookie_.reset();
}

void PppoeLink::FailDiscovery() {
  failure_ = PppoeFailure::DISCOVERY;
  PPPOETerminate();
}

void PppoeLink::Tick() {
  if (state_ == PPPOEState::PADI_SENT || state_ == PPPOEState::PADR_SENT) {
    resendCount_++ < MAX_RESENDS ? SendDiscoveryRequest() : FailDiscovery();
  } else if (state_ == PPPOEState::SESSION) {
    if (IsDown(ppp_.lcp.state)) failure_ = PppoeFailure::LCP;
    if (IsDown(ppp_.ipcp.state)) failure_ = PppoeFailure::IPCP;
  }
}

void PppoeLink::Receive_PPPOE_Frame(ByteSpan bytes) {
  const auto frame = CheckPppoePacket(bytes);
  if (!frame) return Drop("Packet is Invalid");
  frame->etherType == ETHER_TYPE_DISCOVERY ? ReceiveDiscoveryPacket(*frame) : ReceiveSessionPacket(*frame);
}

void PppoeLink::ReceiveDiscoveryPacket(const PppoeFrame& frame) {
  const auto tags = ReadPppoeTags(frame.payload);
  if (!tags) return Drop("Tags is Invalid");
  if (frame.destination == BROADCAST_MAC) return Drop("Destination is broadcast address");
  if (frame.code == PppoeCode::PADO && state_ == PPPOEState::PADI_SENT) return ReceivePADO(frame, *tags);

  if (frame.source != concentratorMac_) return Drop("Packet not from expected server");
  if (frame.code == PppoeCode::PADS && state_ == PPPOEState::PADR_SENT) return ReceivePADS(frame, *tags);
  if (frame.code != PppoeCode::PADT || state_ != PPPOEState::SESSION) {
    return DebugPrint("State Error: %d, packet code 0x%x\n", state_, frame.code);
  }
  if (frame.sessionId == 0) return Drop("PADT with 0 session id");
  if (frame.sessionId != sessionId_) return Drop("Session id is no match");
  state_ = PPPOEState::TERMINATED;
  failure_ = PppoeFailure::DISCOVERY;
}

// A refused offer leaves the resend count alone, or a stream of them would keep discovery going for ever.
void PppoeLink::ReceivePADO(const PppoeFrame& frame, const DiscoveryTags& tags) {
  if (frame.sessionId != 0) return Drop("PADO with nonzero session id");
  if (!tags.hostUniq) return Drop("HaveHostUniq = 0");
  if (!tags.acName) return Drop("ACName == NULL");
  if (tags.error) return Drop("ERROR Type");
  if (tags.hostUniq != hostUniq_ || std::ranges::none_of(tags.serviceNames, IsOurService)) return;

  if (tags.acCookie) acCookie_.emplace(tags.acCookie->begin(), tags.acCookie->end());
  concentratorMac_ = frame.source;
  state_ = PPPOEState::PADR_SENT;
  resendCount_ = 0;
  SendDiscoveryRequest();
}

void PppoeLink::ReceivePADS(const PppoeFrame& frame, const DiscoveryTags& tags) {
  if (!tags.hostUniq || tags.serviceNames.empty()) return;
  if (tags.serviceNames.size() > 1) DebugPrint("more than one service name received\n");
  if (tags.hostUniq != hostUniq_) return DebugPrint("wrong Host-Uniq: 0x%x\n", *tags.hostUniq);
  if (tags.error) return DebugPrint("ErrorType: 0x%x\n", *tags.error);
  if (!IsOurService(tags.serviceNames.back())) {
    SendPADT(frame.sessionId);
    return FailDiscovery();
  }
  sessionId_ = frame.sessionId;
  state_ = PPPOEState::SESSION;
  ppp_.lcp.state = PppState::REQ_SENT;
}

void PppoeLink::ReceiveSessionPacket(const PppoeFrame& frame) {
  if (frame.code != PppoeCode::SESSION) return Drop("Session stage packet with non-0 code");
  if (state_ != PPPOEState::SESSION || frame.sessionId != sessionId_) return Drop("Session id is no match");
  if (frame.source != concentratorMac_) return Drop("Packet not from expected server");
  if (frame.destination != ownMac_) return Drop("Packet is not directly for us");
  ppp_.PppInput(frame.payload);
}
