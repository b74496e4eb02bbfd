// PPP's control packets (RFC 1661) on the wire, and the way out for them.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "platform/byte_writer.h"
#include "platform/pppoe_frame.h"

enum class PppProtocol : uint16_t { IP = 0x0021, IPCP = 0x8021, LCP = 0xC021, PAP = 0xC023, CHAP = 0xC223 };

// Of LCP and IPCP. PAP and CHAP number their packets in their own ways.
enum PppCode : uint8_t {
  PPP_CONFIGURE_REQUEST = 1,
  PPP_CONFIGURE_ACK,
  PPP_CONFIGURE_NAK,
  PPP_CONFIGURE_REJECT,
  PPP_TERMINATE_REQUEST,
  PPP_TERMINATE_ACK,
  PPP_CODE_REJECT,
  PPP_PROTOCOL_REJECT,
  PPP_ECHO_REQUEST,
  PPP_ECHO_REPLY,
  PPP_DISCARD_REQUEST,
};

enum class PppState { INITIAL, STARTING, CLOSED, STOPPED, CLOSING, STOPPING, REQ_SENT, ACK_RCVD, ACK_SENT, OPENED };

struct PppOption {
  uint8_t type;
  ByteSpan value;
};

struct PppPacket {
  PppProtocol protocol;
  uint8_t code;
  uint8_t identifier;
  ByteSpan data;
  ByteSpan whole;                  // From the code on.
  std::vector<PppOption> options;  // Of the Configure packets of LCP and IPCP.
};

// Nothing when the packet or one of its options claims more than was received, or less than its own header.
std::optional<PppPacket> ParsePppPacket(PppProtocol protocol, ByteSpan bytes);
void AppendPppOption(ByteWriter& options, const PppOption& option);

// Numbers this side's requests and frames its packets. One that cannot be sent is as if lost on the way.
class PppSender {
 public:
  // The function is given a protocol number and a packet.
  explicit PppSender(std::function<void(ByteSpan)> send) : send_(std::move(send)) {}

  void Request(PppProtocol protocol, uint8_t code, ByteSpan data = {}) { Send(protocol, code, ++identifier_, data); }
  void Answer(const PppPacket& packet, uint8_t code, ByteSpan data) {
    Send(packet.protocol, code, packet.identifier, data);
  }
  void SendTerminateAck(const PppPacket& packet) { Answer(packet, PPP_TERMINATE_ACK, packet.data); }
  void SendCodeReject(const PppPacket& packet) { Answer(packet, PPP_CODE_REJECT, packet.whole); }
  // Naks, rejects or acknowledges a Configure-Request, in that order of precedence. True for the last.
  bool AnswerConfigureRequest(const PppPacket& request, ByteSpan naks, ByteSpan rejects);

 private:
  void Send(PppProtocol protocol, uint8_t code, uint8_t identifier, ByteSpan data);

  std::function<void(ByteSpan)> send_;
  uint8_t identifier_ = 0;
};
