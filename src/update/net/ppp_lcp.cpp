#include "update/net/ppp_lcp.h"

#include "engine/support/print.h"
#include "platform/byte_reader.h"
#include "update/net/net_support.h"

namespace {

using enum PppState;

enum LcpOption : uint8_t {
  MRU = 1,
  ACCM = 2,
  AUTHENTICATION_PROTOCOL = 3,
  MAGIC_NUMBER = 5,
  PROTOCOL_FIELD_COMPRESSION = 7,
  ADDRESS_FIELD_COMPRESSION = 8,
  FCS_ALTERNATIVES = 9,
};

void AppendNumberOption(ByteWriter& options, LcpOption type, uint16_t value) {
  AppendPppOption(options, {type, ByteWriter().WriteBigEndian(value).Bytes()});
}

void AppendNewMagicNumber(ByteWriter& options) { AppendPppOption(options, {MAGIC_NUMBER, BytesOf(NetRandom32())}); }

}  // namespace

LCPService::LCPService(PppSender& sender) : sender_(sender), magicNumber_(NetRandom32()) {}

void LCPService::LCP_Send_Config_Req() {
  // Kept, because echo replies must carry the number that was negotiated.
  magicNumber_ = NetRandom32();
  ByteWriter options;
  AppendNumberOption(options, MRU, PPP_MRU);
  AppendPppOption(options, {MAGIC_NUMBER, BytesOf(magicNumber_)});
  sender_.Request(PppProtocol::LCP, PPP_CONFIGURE_REQUEST, options.Bytes());
}

void LCPService::LCP_Send_Terminate_Req() {
  sender_.Request(PppProtocol::LCP, PPP_TERMINATE_REQUEST);
  state = CLOSING;
}

void LCPService::Renegotiate() {
  LCP_Send_Config_Req();
  state = REQ_SENT;
}

bool LCPService::IsOwnMagicNumber(const PppOption& option) const {
  return option.type == MAGIC_NUMBER && std::ranges::equal(option.value, BytesOf(magicNumber_));
}

bool LCPService::LCP_Configure_Req_Check(const PppPacket& request) {
  ByteWriter naks, rejects;
  authentication_.reset();
  for (const PppOption& option : request.options) {
    switch (option.type) {
      case AUTHENTICATION_PROTOCOL: {
        const auto protocol = static_cast<PppProtocol>(ByteReader(option.value).ReadBigEndian<uint16_t>());
        if (protocol == PppProtocol::CHAP || protocol == PppProtocol::PAP) {
          authentication_ = protocol;
          DebugPrint(protocol == PppProtocol::CHAP ? "PPP_CHAP_PROTOCOL\n" : "PPP_PAP_PROTOCOL\n");
        } else {
          AppendNumberOption(naks, AUTHENTICATION_PROTOCOL, static_cast<uint16_t>(PppProtocol::PAP));
        }
        break;
      }
      case MAGIC_NUMBER:
        if (IsOwnMagicNumber(option)) AppendNewMagicNumber(naks);
        break;
      case MRU:
      case ACCM:
      case PROTOCOL_FIELD_COMPRESSION:
      case ADDRESS_FIELD_COMPRESSION:
      case FCS_ALTERNATIVES: break;
      default: AppendPppOption(rejects, option);
    }
  }
  return sender_.AnswerConfigureRequest(request, naks.Bytes(), rejects.Bytes());
}

bool LCPService::LcpConfigureNakCheck(const PppPacket& nak) {
  if (std::ranges::none_of(nak.options, [&](const PppOption& option) { return IsOwnMagicNumber(option); }))
    return false;
  ByteWriter naks;
  AppendNewMagicNumber(naks);
  sender_.Answer(nak, PPP_CONFIGURE_NAK, naks.Bytes());
  return true;
}

void LCPService::LCP_Send_Echo_Reply(const PppPacket& request) {
  if (magicNumber_ == 0 || request.data.size() < sizeof(magicNumber_)) return;
  ByteWriter reply;
  reply.Write(magicNumber_).WriteBytes(request.data.subspan(sizeof(magicNumber_)));
  sender_.Answer(request, PPP_ECHO_REPLY, reply.Bytes());
}

void LCPService::PPP_LCP_Interpret(const PppPacket& packet) {
  switch (state) {
    case CLOSING: return LCP_Closing_State(packet);
    case STOPPING: return LCP_Stopping_State(packet);
    case REQ_SENT: return LCP_Req_Sent_State(packet);
    case ACK_RCVD: return LCP_Ack_Rcvd_State(packet);
    case ACK_SENT: return LCP_Ack_Sent_State(packet);
    case OPENED: return LCP_Opened_State(packet);
    default: return;
  }
}

void LCPService::LCP_Closing_State(const PppPacket& packet) {
  switch (packet.code) {
    case PPP_TERMINATE_REQUEST: return sender_.SendTerminateAck(packet);
    case PPP_TERMINATE_ACK:
    case PPP_CODE_REJECT: state = CLOSED; return;
    default: return LCP_Stopping_State(packet);
  }
}

void LCPService::LCP_Stopping_State(const PppPacket& packet) {
  switch (packet.code) {
    case PPP_TERMINATE_REQUEST: state = STARTING; return sender_.SendTerminateAck(packet);
    case PPP_TERMINATE_ACK:
    case PPP_CODE_REJECT: state = STOPPED; return;
    case PPP_CONFIGURE_REQUEST:
    case PPP_CONFIGURE_ACK:
    case PPP_CONFIGURE_NAK:
    case PPP_CONFIGURE_REJECT:
    case PPP_ECHO_REQUEST:
    case PPP_DISCARD_REQUEST: return;
    default: return sender_.SendCodeReject(packet);
  }
}

void LCPService::HandleWhileNegotiating(const PppPacket& packet) {
  switch (packet.code) {
    case PPP_TERMINATE_REQUEST: state = REQ_SENT; return sender_.SendTerminateAck(packet);
    case PPP_CODE_REJECT: state = STOPPED; return;
    case PPP_ECHO_REQUEST: return LCP_Send_Echo_Reply(packet);
    case PPP_CONFIGURE_REJECT:
    case PPP_TERMINATE_ACK:
    case PPP_DISCARD_REQUEST: return;
    default: return sender_.SendCodeReject(packet);
  }
}

void LCPService::LCP_Req_Sent_State(const PppPacket& packet) {
  switch (packet.code) {
    case PPP_CONFIGURE_REQUEST:
      if (LCP_Configure_Req_Check(packet)) state = ACK_SENT;
      return;
    case PPP_CONFIGURE_ACK: state = ACK_RCVD; return;
    case PPP_CONFIGURE_NAK:
      if (LcpConfigureNakCheck(packet)) LCP_Send_Config_Req();
      return;
    default: return HandleWhileNegotiating(packet);
  }
}

void LCPService::LCP_Ack_Rcvd_State(const PppPacket& packet) {
  switch (packet.code) {
    case PPP_CONFIGURE_REQUEST:
      if (LCP_Configure_Req_Check(packet)) state = OPENED;
      return;
    case PPP_CONFIGURE_ACK:
    case PPP_CONFIGURE_REJECT: return Renegotiate();
    case PPP_CONFIGURE_NAK:
      if (!LcpConfigureNakCheck(packet)) Renegotiate();
      return;
    case PPP_TERMINATE_ACK: state = REQ_SENT; return;
    default: return HandleWhileNegotiating(packet);
  }
}

void LCPService::LCP_Ack_Sent_State(const PppPacket& packet) {
  switch (packet.code) {
    case PPP_CONFIGURE_REQUEST:
      if (!LCP_Configure_Req_Check(packet)) state = REQ_SENT;
      return;
    case PPP_CONFIGURE_ACK: state = OPENED; return;
    case PPP_CONFIGURE_NAK:
      if (!LcpConfigureNakCheck(packet)) LCP_Send_Config_Req();
      return;
    default: return HandleWhileNegotiating(packet);
  }
}

void LCPService::LCP_Opened_State(const PppPacket& packet) {
  switch (packet.code) {
    case PPP_CONFIGURE_REQUEST: Renegotiate(); return LCP_Req_Sent_State(packet);
    case PPP_CONFIGURE_ACK:
    case PPP_CONFIGURE_REJECT:
    case PPP_TERMINATE_ACK: return Renegotiate();
    case PPP_CONFIGURE_NAK:
      if (!LcpConfigureNakCheck(packet)) Renegotiate();
      return;
    case PPP_TERMINATE_REQUEST: state = STOPPING; return sender_.SendTerminateAck(packet);
    case PPP_CODE_REJECT: state = STOPPING; return sender_.Request(PppProtocol::LCP, PPP_TERMINATE_REQUEST);
    case PPP_ECHO_REQUEST: return LCP_Send_Echo_Reply(packet);
    case PPP_ECHO_REPLY:
    case PPP_DISCARD_REQUEST: return;
    default: return sender_.SendCodeReject(packet);
  }
}
