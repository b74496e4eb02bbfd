// The PPPoE state machine: frames and timer ticks go in, frames come out. It knows nothing of the controller.
#pragma once

#include "platform/pppoe_frame.h"
#include "update/net/ppp_link.h"

enum class PPPOEState { IDLE, PADI_SENT, PADR_SENT, SESSION, TERMINATED };
enum class PppoeFailure { NONE, DISCOVERY, LCP, IPCP };

class PppoeLink {
 public:
  PppoeLink(EthernetAddress ownMac, const PppoeConfig& config, std::function<void(std::vector<uint8_t>)> sendFrame);

  void StartDiscovery();
  // Every half second: resends during discovery, and afterwards notices a link that has gone down.
  void Tick();
  void Receive_PPPOE_Frame(ByteSpan frame);
  // Asks the peer to close the link that the session carries, before the session itself ends. False when there is
  // nothing to close.
  bool CloseLink();
  // Whether the peer has acknowledged that, or the session has ended anyway.
  bool IsLinkClosed() const;
  // Ends the session with a PADT, closing its link first when that was not done.
  void PPPOETerminate();

  PPPOEState State() const { return state_; }
  PppoeFailure Failure() const { return failure_; }
  EthernetAddress OwnMac() const { return ownMac_; }
  EthernetAddress ConcentratorMac() const { return concentratorMac_; }
  uint16_t SessionId() const { return sessionId_; }
  PppLink& Ppp() { return ppp_; }

 private:
  void ReceiveDiscoveryPacket(const PppoeFrame& frame);
  void ReceivePADO(const PppoeFrame& frame, const DiscoveryTags& tags);
  void ReceivePADS(const PppoeFrame& frame, const DiscoveryTags& tags);
  void ReceiveSessionPacket(const PppoeFrame& frame);
  // The PADI or the PADR, as the state asks.
  void SendDiscoveryRequest();
  void SendPADT(uint16_t sessionId);
  void FailDiscovery();

  EthernetAddress ownMac_;
  EthernetAddress concentratorMac_ = {};
  std::function<void(std::vector<uint8_t>)> sendFrame_;
  PPPOEState state_ = PPPOEState::IDLE;
  PppoeFailure failure_ = PppoeFailure::NONE;
  uint16_t sessionId_ = 0;
  uint32_t hostUniq_ = 0;
  unsigned resendCount_ = 0;
  std::optional<std::vector<uint8_t>> acCookie_;
  PppLink ppp_;
};
