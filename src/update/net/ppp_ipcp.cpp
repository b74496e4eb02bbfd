#include "update/net/ppp_ipcp.h"

#include "engine/support/print.h"
#include "platform/byte_reader.h"

namespace {

using enum PppState;

enum IpcpOption : uint8_t { IP_ADDRESS = 3, PRIMARY_DNS = 129, SECONDARY_DNS = 131 };

}  // namespace

IPCPService::IPCPService(PppSender& sender, LCPService& lcp, const PppoeConfig& config)
    : sender_(sender),
      lcp_(lcp),
      settings_{
          {{IP_ADDRESS, config.address}, {PRIMARY_DNS, config.primaryDns}, {SECONDARY_DNS, config.secondaryDns}}} {}

void IPCPService::NCP_IP_Send_Config_Req() {
  ByteWriter options;
  for (const Setting& setting : settings_) {
    if (setting.wanted) AppendPppOption(options, {setting.option, BytesOf(setting.value)});
  }
  sender_.Request(PppProtocol::IPCP, PPP_CONFIGURE_REQUEST, options.Bytes());
}

void IPCPService::Renegotiate() {
  NCP_IP_Send_Config_Req();
  if (state != ACK_SENT) state = REQ_SENT;
}

void IPCPService::Finish(PppState finalState) { state = lcp_.state = finalState; }

IPCPService::Setting* IPCPService::SettingOf(const PppOption& option) {
  const auto setting = std::ranges::find(settings_, option.type, &Setting::option);
  return setting != settings_.end() && option.value.size() == sizeof(EFI_IPv4_ADDRESS) ? &*setting : nullptr;
}

bool IPCPService::NCP_Configure_Req_Check(const PppPacket& request) {
  ByteWriter rejects;
  for (const PppOption& option : request.options) {
    Setting* setting = SettingOf(option);
    const auto value = ReadAt<EFI_IPv4_ADDRESS>(option.value, 0);
    // A zero asks us for a name server, and we have none to give.
    if (!setting || (value.IsZero() && option.type != IP_ADDRESS)) {
      AppendPppOption(rejects, option);
    } else if (!value.IsZero() && !setting->assigned) {
      setting->value = value;
    }
  }
  return sender_.AnswerConfigureRequest(request, {}, rejects.Bytes());
}

bool IPCPService::NCP_Configure_Nak_Check(const PppPacket& nak) {
  ByteWriter rejects;
  for (const PppOption& option : nak.options) {
    if (Setting* setting = SettingOf(option)) {
      setting->value = ReadAt<EFI_IPv4_ADDRESS>(option.value, 0);
      setting->assigned = true;
    } else {
      AppendPppOption(rejects, option);
    }
  }
  if (rejects.Size() > 0) sender_.Answer(nak, PPP_CONFIGURE_REJECT, rejects.Bytes());
  return rejects.Size() == 0;
}

bool IPCPService::NCP_IP_Configure_Reject_Check(const PppPacket& reject) {
  for (const PppOption& option : reject.options) {
    if (option.type == IP_ADDRESS) return false;
    if (Setting* setting = SettingOf(option)) setting->wanted = false;
  }
  return true;
}

void IPCPService::PPP_NCP_IP_Interpret(const PppPacket& packet) {
  switch (state) {
    case STOPPING: return NCP_IP_Stopping_State(packet);
    case REQ_SENT:
    case ACK_RCVD:
    case ACK_SENT: return NCP_IP_Negotiating_State(packet);
    case OPENED: return NCP_IP_Opened_State(packet);
    default: return;
  }
}

void IPCPService::NCP_IP_Stopping_State(const PppPacket& packet) {
  switch (packet.code) {
    case PPP_CONFIGURE_REJECT:
      if (NCP_IP_Configure_Reject_Check(packet)) Finish(STOPPED);
      return;
    case PPP_TERMINATE_REQUEST: sender_.SendTerminateAck(packet); return Finish(STARTING);
    case PPP_TERMINATE_ACK: return Finish(STOPPED);
    case PPP_CONFIGURE_REQUEST:
    case PPP_CONFIGURE_ACK:
    case PPP_CONFIGURE_NAK:
    case PPP_ECHO_REPLY: return;
    default: return sender_.SendCodeReject(packet);
  }
}

void IPCPService::NCP_IP_Negotiating_State(const PppPacket& packet) {
  switch (packet.code) {
    case PPP_CONFIGURE_REQUEST:
      if (NCP_Configure_Req_Check(packet)) {
        state = state == ACK_RCVD ? OPENED : ACK_SENT;
      } else if (state == ACK_SENT) {
        state = REQ_SENT;
      }
      return;
    case PPP_CONFIGURE_ACK:
      if (state == ACK_RCVD) return Renegotiate();
      for (Setting& setting : settings_) setting.assigned |= !setting.value.IsZero();
      state = state == ACK_SENT ? OPENED : ACK_RCVD;
      if (state == OPENED) DebugPrint("IPCP Current State = OPENED\n");
      return;
    case PPP_CONFIGURE_NAK:
      if (NCP_Configure_Nak_Check(packet)) Renegotiate();
      return;
    case PPP_CONFIGURE_REJECT: return NCP_IP_Configure_Reject_Check(packet) ? Renegotiate() : Finish(STOPPED);
    case PPP_TERMINATE_REQUEST: state = REQ_SENT; return sender_.SendTerminateAck(packet);
    case PPP_TERMINATE_ACK:
      if (state == ACK_RCVD) state = REQ_SENT;
      return;
    default: return sender_.SendCodeReject(packet);
  }
}

void IPCPService::NCP_IP_Opened_State(const PppPacket& packet) {
  switch (packet.code) {
    case PPP_CONFIGURE_REQUEST: Renegotiate(); return NCP_IP_Negotiating_State(packet);
    case PPP_CONFIGURE_NAK: NCP_Configure_Nak_Check(packet); return Renegotiate();
    case PPP_CONFIGURE_ACK:
    case PPP_TERMINATE_ACK: return Renegotiate();
    case PPP_CONFIGURE_REJECT:
      if (NCP_IP_Configure_Reject_Check(packet)) return;
      state = STOPPING;
      return sender_.Request(PppProtocol::IPCP, PPP_TERMINATE_REQUEST);
    case PPP_TERMINATE_REQUEST: state = STOPPING; return sender_.SendTerminateAck(packet);
    default: return sender_.SendCodeReject(packet);
  }
}
