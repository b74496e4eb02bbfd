#include "update/net/ppp_packet.h"

#include "platform/byte_reader.h"

namespace {

constexpr size_t PACKET_HEADER_SIZE = 4;
constexpr size_t OPTION_HEADER_SIZE = 2;

bool CarriesOptions(const PppPacket& packet) {
  return (packet.protocol == PppProtocol::LCP || packet.protocol == PppProtocol::IPCP) &&
         packet.code >= PPP_CONFIGURE_REQUEST && packet.code <= PPP_CONFIGURE_REJECT;
}

}  // namespace

std::optional<PppPacket> ParsePppPacket(PppProtocol protocol, ByteSpan bytes) {
  ByteReader reader(bytes);
  PppPacket packet = {protocol, reader.Read<uint8_t>(), reader.Read<uint8_t>()};
  const size_t length = reader.ReadBigEndian<uint16_t>();
  if (length < PACKET_HEADER_SIZE || length > bytes.size()) return std::nullopt;
  packet.whole = bytes.first(length);
  packet.data = packet.whole.subspan(PACKET_HEADER_SIZE);
  if (!CarriesOptions(packet)) return packet;

  for (ByteReader options(packet.data); !options.AtEnd();) {
    const auto type = options.Read<uint8_t>();
    const size_t size = options.Read<uint8_t>();
    if (size < OPTION_HEADER_SIZE) return std::nullopt;
    packet.options.push_back({type, options.ReadBytes(size - OPTION_HEADER_SIZE)});
    if (options.Failed()) return std::nullopt;
  }
  return packet;
}

void AppendPppOption(ByteWriter& options, const PppOption& option) {
  options.Write(option.type).Write<uint8_t>(OPTION_HEADER_SIZE + option.value.size()).WriteBytes(option.value);
}

bool PppSender::AnswerConfigureRequest(const PppPacket& request, ByteSpan naks, ByteSpan rejects) {
  if (!naks.empty()) {
    Answer(request, PPP_CONFIGURE_NAK, naks);
  } else if (!rejects.empty()) {
    Answer(request, PPP_CONFIGURE_REJECT, rejects);
  } else {
    Answer(request, PPP_CONFIGURE_ACK, request.data);
  }
  return naks.empty() && rejects.empty();
}

void PppSender::Send(PppProtocol protocol, uint8_t code, uint8_t identifier, ByteSpan data) {
  // A reject quotes as much of the offending packet as fits.
  data = data.first(std::min(data.size(), PPP_MRU - PACKET_HEADER_SIZE));
  ByteWriter packet;
  packet.Reserve(sizeof(protocol) + PACKET_HEADER_SIZE + data.size());
  packet.WriteBigEndian(static_cast<uint16_t>(protocol)).Write(code).Write(identifier);
  send_(packet.WriteBigEndian<uint16_t>(PACKET_HEADER_SIZE + data.size()).WriteBytes(data).Bytes());
  // An authentication request holds the password.
  packet.Wipe();
}
