// The IP Control Protocol (RFC 1332) with its name-server options (RFC 1877), as a client.
#pragma once

#include <array>

#include "update/net/client_protocols.h"
#include "update/net/ppp_lcp.h"

class IPCPService {
 public:
  IPCPService(PppSender& sender, LCPService& lcp, const PppoeConfig& config);

  void NCP_IP_Send_Config_Req();
  void PPP_NCP_IP_Interpret(const PppPacket& packet);
  EFI_IPv4_ADDRESS Address() const { return settings_[0].value; }
  EFI_IPv4_ADDRESS PrimaryDns() const { return settings_[1].value; }

  PppState state = PppState::INITIAL;

 private:
  struct Setting {
    uint8_t option;
    EFI_IPv4_ADDRESS value;
    bool wanted = true;
    bool assigned = false;  // The peer gave or confirmed it to us, so the peer's own requests no longer change it.
  };

  void NCP_IP_Stopping_State(const PppPacket& packet);
  // Req-Sent, Ack-Rcvd and Ack-Sent.
  void NCP_IP_Negotiating_State(const PppPacket& packet);
  void NCP_IP_Opened_State(const PppPacket& packet);
  void Renegotiate();
  // Takes the link down with it.
  void Finish(PppState finalState);

  // Answers the request; true when that was an Ack.
  bool NCP_Configure_Req_Check(const PppPacket& request);
  // Adopts the peer's suggestions; false when some had to be rejected.
  bool NCP_Configure_Nak_Check(const PppPacket& nak);
  // Stops asking for what was rejected; false when that includes the address.
  bool NCP_IP_Configure_Reject_Check(const PppPacket& reject);
  // Null for an option that is unknown or holds no address.
  Setting* SettingOf(const PppOption& option);

  PppSender& sender_;
  LCPService& lcp_;
  std::array<Setting, 3> settings_;
};
