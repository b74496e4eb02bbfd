// PPP inside a PPPoE session: LCP, then the login that the peer asks for (PAP or CHAP), then IPCP.
#pragma once

#include "update/net/ppp_ipcp.h"

class PppLink {
 public:
  PppLink(const PppoeConfig& config, std::function<void(ByteSpan)> send);
  ~PppLink() { WipeMemory(&config_, sizeof(config_)); }
  PppLink(const PppLink&) = delete;
  PppLink& operator=(const PppLink&) = delete;

  // A session frame's payload.
  void PppInput(ByteSpan payload);
  void PAP_Send_Authentication();

  bool LoginAccepted() const { return ipcp.state != PppState::INITIAL; }
  bool LoginRefused() const { return loginRefused_; }

 private:
  void PPP_PAP_Interpret(const PppPacket& packet);
  void PPP_CHAP_Interpret(const PppPacket& packet);
  void ChapSendResponse(const PppPacket& challenge);
  // Lets IPCP hear the peer, which may speak before we do.
  void StartIpcp();

  PppoeConfig config_;
  PppSender sender_;
  bool loginRefused_ = false;

 public:
  LCPService lcp;
  IPCPService ipcp;
};
