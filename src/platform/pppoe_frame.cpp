#include "platform/pppoe_frame.h"

#include "platform/byte_reader.h"

namespace {

constexpr size_t MAX_TAG_BYTES = 1484;
constexpr size_t TAG_HEADER_SIZE = 4;

}  // namespace

std::optional<PppoeFrame> CheckPppoePacket(ByteSpan bytes) {
  ByteReader reader(bytes);
  PppoeFrame frame;
  frame.destination = reader.Read<EthernetAddress>();
  frame.source = reader.Read<EthernetAddress>();
  frame.etherType = reader.ReadBigEndian<uint16_t>();
  const auto versionAndType = reader.Read<uint8_t>();
  frame.code = reader.Read<PppoeCode>();
  frame.sessionId = reader.ReadBigEndian<uint16_t>();
  frame.payload = reader.ReadBytes(reader.ReadBigEndian<uint16_t>());
  if (reader.Failed() || versionAndType != PPPOE_VERSION_AND_TYPE) return std::nullopt;
  return frame;
}

std::vector<uint8_t> BuildPppoeFrame(const PppoeFrame& frame) {
  ByteWriter bytes;
  // Grown once, since the payload can hold a password.
  bytes.Reserve(PPPOE_FRAME_HEADER_SIZE + frame.payload.size());
  bytes.Write(frame.destination).Write(frame.source).WriteBigEndian(frame.etherType);
  bytes.Write(PPPOE_VERSION_AND_TYPE).Write(frame.code).WriteBigEndian(frame.sessionId);
  return bytes.WriteBigEndian<uint16_t>(frame.payload.size()).WriteBytes(frame.payload).Take();
}

std::optional<DiscoveryTags> ReadPppoeTags(ByteSpan payload) {
  DiscoveryTags tags;
  for (ByteReader reader(payload); !reader.AtEnd();) {
    const auto type = static_cast<PppoeTag>(reader.ReadBigEndian<uint16_t>());
    const ByteSpan value = reader.ReadBytes(reader.ReadBigEndian<uint16_t>());
    if (reader.Failed()) return std::nullopt;
    switch (type) {
      case PppoeTag::END_OF_LIST: return value.empty() ? std::optional(tags) : std::nullopt;
      case PppoeTag::SERVICE_NAME: tags.serviceNames.push_back(value); break;
      case PppoeTag::AC_NAME: tags.acName = value; break;
      case PppoeTag::AC_COOKIE: tags.acCookie = value; break;
      case PppoeTag::HOST_UNIQ:
        if (value.size() != sizeof(uint32_t)) return std::nullopt;
        tags.hostUniq = ReadAt<uint32_t>(value, 0);
        break;
      case PppoeTag::SERVICE_NAME_ERROR:
      case PppoeTag::AC_SYSTEM_ERROR:
      case PppoeTag::GENERIC_ERROR: tags.error = type; break;
    }
  }
  return tags;
}

EFI_STATUS AppendPppoeTag(ByteWriter& payload, PppoeTag type, ByteSpan value) {
  if (payload.Size() + TAG_HEADER_SIZE + value.size() > MAX_TAG_BYTES) return EFI_ABORTED;
  payload.WriteBigEndian(static_cast<uint16_t>(type)).WriteBigEndian<uint16_t>(value.size()).WriteBytes(value);
  return EFI_SUCCESS;
}
