#include "update/net/ppp_link.h"

#include <mbedtls/md5.h>

#include "engine/support/print.h"
#include "platform/byte_reader.h"

namespace {

enum PapCode : uint8_t { PAP_REQUEST = 1, PAP_ACK, PAP_NAK };
enum ChapCode : uint8_t { CHAP_CHALLENGE = 1, CHAP_RESPONSE, CHAP_SUCCESS, CHAP_FAILURE };

constexpr uint8_t COMPRESSED_IP_PROTOCOL = 0x21;

// The field need not be terminated.
ByteSpan Credential(const char (&field)[PPPOE_CREDENTIAL_LENGTH + 1]) {
  return BytesIn(std::string_view(field, std::find(field, field + PPPOE_CREDENTIAL_LENGTH, '\0')));
}

std::array<uint8_t, 16> Md5Digest(std::initializer_list<ByteSpan> pieces) {
  mbedtls_md5_context context;
  mbedtls_md5_init(&context);
  mbedtls_md5_starts_ret(&context);
  for (const ByteSpan piece : pieces) mbedtls_md5_update_ret(&context, piece.data(), piece.size());
  std::array<uint8_t, 16> digest = {};
  mbedtls_md5_finish_ret(&context, digest.data());
  mbedtls_md5_free(&context);
  return digest;
}

void AppendWithLength(ByteWriter& writer, ByteSpan field) { writer.Write<uint8_t>(field.size()).WriteBytes(field); }

}  // namespace

PppLink::PppLink(const PppoeConfig& config, std::function<void(ByteSpan)> send)
    : config_(config), sender_(std::move(send)), lcp(sender_), ipcp(sender_, lcp, config) {}

void PppLink::PppInput(ByteSpan payload) {
  ByteReader reader(payload);
  const auto protocol = static_cast<PppProtocol>(reader.ReadBigEndian<uint16_t>());
  if (reader.Failed() || payload.front() == COMPRESSED_IP_PROTOCOL) return;
  const auto packet = ParsePppPacket(protocol, reader.Rest());
  switch (protocol) {
    case PppProtocol::IP: return;  // The platform's business.
    case PppProtocol::LCP:
      if (packet) lcp.PPP_LCP_Interpret(*packet);
      if (lcp.state == PppState::OPENED && !lcp.Authentication()) StartIpcp();
      return;
    case PppProtocol::IPCP:
      if (packet) ipcp.PPP_NCP_IP_Interpret(*packet);
      return;
    case PppProtocol::PAP:
      if (packet) PPP_PAP_Interpret(*packet);
      return;
    case PppProtocol::CHAP:
      if (packet && lcp.state == PppState::OPENED) PPP_CHAP_Interpret(*packet);
      return;
  }
  sender_.Request(PppProtocol::LCP, PPP_PROTOCOL_REJECT, payload);
}

void PppLink::StartIpcp() {
  if (ipcp.state == PppState::INITIAL) ipcp.state = PppState::REQ_SENT;
}

void PppLink::PAP_Send_Authentication() {
  const ByteSpan name = Credential(config_.Login_Name), password = Credential(config_.Login_Password);
  ByteWriter request;
  request.Reserve(1 + name.size() + 1 + password.size());
  AppendWithLength(request, name);
  AppendWithLength(request, password);
  sender_.Request(PppProtocol::PAP, PAP_REQUEST, request.Bytes());
  request.Wipe();
}

void PppLink::PPP_PAP_Interpret(const PppPacket& packet) {
  if (packet.code == PAP_ACK) {
    DebugPrint("Authentication Success\n");
    StartIpcp();
  }
  if (packet.code == PAP_NAK) loginRefused_ = true;
}

void PppLink::PPP_CHAP_Interpret(const PppPacket& packet) {
  if (packet.code == CHAP_CHALLENGE) ChapSendResponse(packet);
  if (packet.code == CHAP_SUCCESS) StartIpcp();
  if (packet.code == CHAP_FAILURE) loginRefused_ = true;
}

void PppLink::ChapSendResponse(const PppPacket& challenge) {
  ByteReader reader(challenge.data);
  const ByteSpan value = reader.ReadBytes(reader.Read<uint8_t>());
  if (reader.Failed()) return;
  ByteWriter response;
  AppendWithLength(response, Md5Digest({BytesOf(challenge.identifier), Credential(config_.Login_Password), value}));
  sender_.Answer(challenge, CHAP_RESPONSE, response.WriteBytes(Credential(config_.Login_Name)).Bytes());
}
