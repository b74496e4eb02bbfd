#include "board/network/pppoe_shim.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "platform/byte_reader.h"
#include "platform/firmware.h"
#include "platform/pppoe_frame.h"
#include "platform/uefi/pppoe_data.h"

namespace board {
namespace {

using Frame = std::vector<uint8_t>;

constexpr uint16_t ETHER_TYPE_IPV4 = 0x0800;
constexpr uint16_t ETHER_TYPE_ARP = 0x0806;
constexpr size_t ETHER_TYPE_OFFSET = 12;
constexpr size_t IP_PROTOCOL_OFFSET = 9;
constexpr uint8_t IP_PROTOCOL_TCP = 6;
constexpr size_t TCP_FLAGS_OFFSET = 13;
constexpr uint8_t TCP_SYN = 0x02;
constexpr size_t TCP_CHECKSUM_OFFSET = 16;
constexpr size_t TCP_OPTIONS_OFFSET = 20;
constexpr uint16_t TCP_MSS_OPTION = 0x0204;  // Its kind and length.
constexpr uint16_t MAX_SEGMENT = PPP_MRU - 40;

struct ArpPacket {
  uint8_t addressKinds[6];
  uint8_t operation[2];
  EthernetAddress senderMac;
  EFI_IPv4_ADDRESS senderIp;
  EthernetAddress targetMac;
  EFI_IPv4_ADDRESS targetIp;
};
static_assert(sizeof(ArpPacket) == 28);
constexpr uint8_t ARP_REQUEST = 1;
constexpr uint8_t ARP_REPLY = 2;

uint16_t WordAt(ByteSpan bytes, size_t offset) { return __builtin_bswap16(ReadAt<uint16_t>(bytes, offset)); }

void SetWordAt(MutableByteSpan bytes, size_t offset, uint16_t value) {
  bytes[offset] = value >> 8;
  bytes[offset + 1] = value;
}

uint16_t SessionId(const KoltPppoeData& session) { return WordAt(session.sessionId, 0); }

Frame FrameToUs(const KoltPppoeData& session, uint16_t etherType, ByteSpan payload) {
  ByteWriter frame;
  return frame.Write(session.ownMac)
      .Write(session.concentratorMac)
      .WriteBigEndian(etherType)
      .WriteBytes(payload)
      .Take();
}

// The stack above took its MTU from the controller long ago, so the segment size that it offers is lowered here. It
// puts that option first.
void LimitSegmentSize(MutableByteSpan packet) {
  const size_t tcp = (ReadAt<uint8_t>(packet, 0) & 0x0F) * 4;
  const size_t option = tcp + TCP_OPTIONS_OFFSET;
  const uint16_t offered = WordAt(packet, option + sizeof(TCP_MSS_OPTION));
  if (ReadAt<uint8_t>(packet, IP_PROTOCOL_OFFSET) != IP_PROTOCOL_TCP ||
      !(ReadAt<uint8_t>(packet, tcp + TCP_FLAGS_OFFSET) & TCP_SYN) || WordAt(packet, option) != TCP_MSS_OPTION ||
      offered <= MAX_SEGMENT) {
    return;
  }
  SetWordAt(packet, option + sizeof(TCP_MSS_OPTION), MAX_SEGMENT);
  const uint32_t checksum = WordAt(packet, tcp + TCP_CHECKSUM_OFFSET) + (offered - MAX_SEGMENT);
  SetWordAt(packet, tcp + TCP_CHECKSUM_OFFSET, checksum + (checksum >> 16));
}

Frame Wrap(const KoltPppoeData& session, ByteSpan packet) {
  Frame payload = ByteWriter().WriteBigEndian(session.pppProtocol).WriteBytes(packet).Take();
  LimitSegmentSize(MutableByteSpan(payload).last(packet.size()));
  return BuildPppoeFrame(
      {session.concentratorMac, session.ownMac, session.etherType, PppoeCode::SESSION, SessionId(session), payload});
}

// Empty unless the frame is an IP packet of the session.
Frame Unwrap(const KoltPppoeData& session, ByteSpan bytes) {
  const auto frame = CheckPppoePacket(bytes);
  if (!frame || frame->etherType != session.etherType || frame->source != session.concentratorMac ||
      frame->sessionId != SessionId(session) || WordAt(frame->payload, 0) != session.pppProtocol) {
    return {};
  }
  return FrameToUs(session, ETHER_TYPE_IPV4, frame->payload.subspan(sizeof(session.pppProtocol)));
}

class Shim {
 public:
  explicit Shim(EFI_SIMPLE_NETWORK_PROTOCOL& nic) : nic_(nic), stock_(nic) {}

  bool Serves(const EFI_SIMPLE_NETWORK_PROTOCOL* nic) const { return nic == &nic_; }
  const EFI_SIMPLE_NETWORK_PROTOCOL& Stock() const { return stock_; }

  // Null while this controller has none.
  const KoltPppoeData* Session() const {
    const auto* data = LocateProtocol<KoltPppoeData>();
    return data && data->sessionUp && data->ownMac == nic_.Mode->CurrentAddress.Ethernet() ? data : nullptr;
  }

  EFI_STATUS SendIp(const KoltPppoeData& session, void* original, ByteSpan packet) {
    if (packet.size() > PPP_MRU) return EFI_INVALID_PARAMETER;
    Frame frame = Wrap(session, packet);
    const EFI_STATUS status = stock_.Transmit(&nic_, 0, frame.size(), frame.data(), nullptr, nullptr, nullptr);
    if (!IsError(status)) inFlight_.push_back({original, std::move(frame)});
    return status;
  }

  void AnswerArp(const KoltPppoeData& session, void* original, ByteSpan packet) {
    swallowed_.push_back(original);
    ArpPacket arp = ReadAt<ArpPacket>(packet, 0);
    if (arp.operation[1] != ARP_REQUEST || arp.senderIp == arp.targetIp) return;
    arp.operation[1] = ARP_REPLY;
    std::swap(arp.senderIp, arp.targetIp);
    arp.targetMac = std::exchange(arp.senderMac, session.concentratorMac);
    arpReply_ = FrameToUs(session, ETHER_TYPE_ARP, BytesOf(arp));
  }

  Frame TakeArpReply() { return std::exchange(arpReply_, {}); }

  // MNP waits to get back each buffer that it handed in, and must never see one of ours.
  EFI_STATUS GetStatus(uint32_t* interrupts, void** sentBuffer) {
    const EFI_STATUS status = stock_.GetStatus(&nic_, interrupts, sentBuffer);
    if (IsError(status) || !sentBuffer) return status;
    const auto wrapped = std::ranges::find_if(inFlight_, [&](auto& sent) { return sent.frame.data() == *sentBuffer; });
    if (wrapped != inFlight_.end()) {
      *sentBuffer = wrapped->original;
      inFlight_.erase(wrapped);
    } else if (!*sentBuffer && !swallowed_.empty()) {
      *sentBuffer = swallowed_.back();
      swallowed_.pop_back();
    }
    return status;
  }

 private:
  struct WrappedFrame {
    void* original;
    Frame frame;
  };

  EFI_SIMPLE_NETWORK_PROTOCOL& nic_;
  const EFI_SIMPLE_NETWORK_PROTOCOL stock_;
  std::vector<WrappedFrame> inFlight_;
  std::vector<void*> swallowed_;
  Frame arpReply_;
};

std::vector<std::unique_ptr<Shim>> shims;

Shim& ShimOf(const EFI_SIMPLE_NETWORK_PROTOCOL* nic) {
  return **std::ranges::find_if(shims, [&](const auto& shim) { return shim->Serves(nic); });
}

EFI_STATUS EFIAPI GetStatus(EFI_SIMPLE_NETWORK_PROTOCOL* nic, uint32_t* interrupts, void** sentBuffer) {
  const ScopedTpl tpl(TPL_CALLBACK);
  return ShimOf(nic).GetStatus(interrupts, sentBuffer);
}

EFI_STATUS EFIAPI Transmit(EFI_SIMPLE_NETWORK_PROTOCOL* nic, UINTN headerSize, UINTN size, void* buffer,
                           EFI_MAC_ADDRESS* source, EFI_MAC_ADDRESS* destination, uint16_t* protocol) {
  const ScopedTpl tpl(TPL_CALLBACK);
  Shim& shim = ShimOf(nic);
  if (const KoltPppoeData* session = shim.Session(); session && size >= ETHERNET_HEADER_SIZE) {
    const ByteSpan frame(static_cast<const uint8_t*>(buffer), size);
    // With a header size, the header is still to be filled in.
    const uint16_t etherType = headerSize != 0 ? *protocol : WordAt(frame, ETHER_TYPE_OFFSET);
    if (etherType == ETHER_TYPE_IPV4) return shim.SendIp(*session, buffer, frame.subspan(ETHERNET_HEADER_SIZE));
    if (etherType == ETHER_TYPE_ARP) {
      shim.AnswerArp(*session, buffer, frame.subspan(ETHERNET_HEADER_SIZE));
      return EFI_SUCCESS;
    }
  }
  return shim.Stock().Transmit(nic, headerSize, size, buffer, source, destination, protocol);
}

EFI_STATUS EFIAPI Receive(EFI_SIMPLE_NETWORK_PROTOCOL* nic, UINTN* headerSize, UINTN* size, void* buffer,
                          EFI_MAC_ADDRESS* source, EFI_MAC_ADDRESS* destination, uint16_t* protocol) {
  const ScopedTpl tpl(TPL_CALLBACK);
  Shim& shim = ShimOf(nic);
  const KoltPppoeData* session = shim.Session();
  Frame frame = shim.TakeArpReply();
  if (!session || frame.empty() || frame.size() > *size) {
    const EFI_STATUS status = shim.Stock().Receive(nic, headerSize, size, buffer, source, destination, protocol);
    if (IsError(status) || !session) return status;
    frame = Unwrap(*session, {static_cast<const uint8_t*>(buffer), *size});
    if (frame.empty()) return status;
  }
  std::ranges::copy(frame, static_cast<uint8_t*>(buffer));
  *size = frame.size();
  if (headerSize) *headerSize = ETHERNET_HEADER_SIZE;
  if (source) std::ranges::copy(session->concentratorMac, source->Addr);
  if (destination) std::ranges::copy(session->ownMac, destination->Addr);
  if (protocol) *protocol = WordAt(frame, ETHER_TYPE_OFFSET);
  return EFI_SUCCESS;
}

}  // namespace

void InsertPppoeShim(EFI_SIMPLE_NETWORK_PROTOCOL& nic) {
  const ScopedTpl tpl(TPL_CALLBACK);
  shims.push_back(std::make_unique<Shim>(nic));
  nic.GetStatus = GetStatus;
  nic.Transmit = Transmit;
  nic.Receive = Receive;
}

}  // namespace board
