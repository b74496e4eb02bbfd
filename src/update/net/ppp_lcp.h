// The Link Control Protocol (RFC 1661), as a client. No timer resends: the peer's packets drive it.
#pragma once

#include "update/net/ppp_packet.h"

class LCPService {
 public:
  explicit LCPService(PppSender& sender);

  void LCP_Send_Config_Req();
  // Asks the peer to close the link; its Terminate-Ack then leaves it Closed.
  void LCP_Send_Terminate_Req();
  void PPP_LCP_Interpret(const PppPacket& packet);
  // PAP or CHAP, if the peer asked for either.
  std::optional<PppProtocol> Authentication() const { return authentication_; }

  PppState state = PppState::INITIAL;

 private:
  void LCP_Closing_State(const PppPacket& packet);
  void LCP_Stopping_State(const PppPacket& packet);
  void LCP_Req_Sent_State(const PppPacket& packet);
  void LCP_Ack_Rcvd_State(const PppPacket& packet);
  void LCP_Ack_Sent_State(const PppPacket& packet);
  void LCP_Opened_State(const PppPacket& packet);
  // The codes that the three negotiating states treat alike.
  void HandleWhileNegotiating(const PppPacket& packet);
  void Renegotiate();

  // Answers the request; true when that was an Ack.
  bool LCP_Configure_Req_Check(const PppPacket& request);
  // True when the Nak carries our own magic number, and so the link is looped back.
  bool LcpConfigureNakCheck(const PppPacket& nak);
  bool IsOwnMagicNumber(const PppOption& option) const;
  void LCP_Send_Echo_Reply(const PppPacket& request);

  PppSender& sender_;
  uint32_t magicNumber_;
  std::optional<PppProtocol> authentication_;
};
