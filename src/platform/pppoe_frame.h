// PPPoE (RFC 2516) on the wire, as the update path's client and the platform's driver that carries IP over its
// session both speak it.
#pragma once

#include <optional>
#include <vector>

#include "platform/byte_writer.h"
#include "platform/uefi/network.h"

constexpr uint16_t ETHER_TYPE_DISCOVERY = 0x8863;
constexpr uint16_t ETHER_TYPE_SESSION = 0x8864;
constexpr uint8_t PPPOE_VERSION_AND_TYPE = 0x11;
constexpr size_t ETHERNET_HEADER_SIZE = 14;
constexpr size_t PPPOE_FRAME_HEADER_SIZE = 20;  // With the Ethernet header.
constexpr EthernetAddress BROADCAST_MAC = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
// What a session frame has room for of PPP: 1500 bytes less the PPPoE header and the protocol number.
constexpr uint16_t PPP_MRU = 1492;

enum class PppoeCode : uint8_t { SESSION = 0x00, PADO = 0x07, PADI = 0x09, PADR = 0x19, PADS = 0x65, PADT = 0xA7 };

struct PppoeFrame {
  EthernetAddress destination = {};
  EthernetAddress source = {};
  uint16_t etherType = ETHER_TYPE_DISCOVERY;
  PppoeCode code = PppoeCode::SESSION;
  uint16_t sessionId = 0;
  ByteSpan payload = {};  // Tags, or a PPP protocol number and packet.
};

// Nothing unless the version is ours and the whole payload was received.
std::optional<PppoeFrame> CheckPppoePacket(ByteSpan frame);
std::vector<uint8_t> BuildPppoeFrame(const PppoeFrame& frame);

enum class PppoeTag : uint16_t {
  END_OF_LIST = 0,
  SERVICE_NAME = 0x0101,
  AC_NAME = 0x0102,
  HOST_UNIQ = 0x0103,
  AC_COOKIE = 0x0104,
  SERVICE_NAME_ERROR = 0x0201,
  AC_SYSTEM_ERROR = 0x0202,
  GENERIC_ERROR = 0x0203,
};

// Of a tag that is repeated, the last counts.
struct DiscoveryTags {
  std::vector<ByteSpan> serviceNames;
  std::optional<ByteSpan> acName;
  std::optional<ByteSpan> acCookie;
  std::optional<uint32_t> hostUniq;
  std::optional<PppoeTag> error;
};

// Nothing when a tag passes the payload's end, or Host-Uniq is not of the size that we send.
std::optional<DiscoveryTags> ReadPppoeTags(ByteSpan payload);
// EFI_ABORTED when the payload has no room for it.
EFI_STATUS AppendPppoeTag(ByteWriter& payload, PppoeTag type, ByteSpan value);
