// The Ethernet frames beneath the PPPoE client, of one EtherType at a time.
#pragma once

#include <memory>
#include <vector>

#include "platform/bytes.h"
#include "platform/uefi/managed_network.h"
#include "update/net/net_support.h"

// Frames arrive at TPL_CALLBACK, and must be sent at that level.
class MnpChannel {
 public:
  ~MnpChannel() { Close(); }

  EFI_STATUS Open(EFI_HANDLE controller, uint16_t etherType);
  void Close();
  EthernetAddress OwnMac() const { return ownMac_; }

  EFI_STATUS PppoeSetEtherType(uint16_t etherType);
  // Frames are whole in both directions, with their Ethernet header.
  EFI_STATUS StartReceiving(std::function<void(ByteSpan)> handler);
  void PPPOE_Send_Frame(std::vector<uint8_t> frame);
  void Poll() {
    if (mnp_) mnp_->Poll(mnp_.get());
  }

 private:
  // Its frame may carry a password, and is wiped when it is done with.
  struct Transmission {
    ~Transmission() { WipeMemory(frame.data(), frame.size()); }

    std::vector<uint8_t> frame;
    EFI_MANAGED_NETWORK_TRANSMIT_DATA data;
    EFI_MANAGED_NETWORK_COMPLETION_TOKEN token;
    FlagEvent done;
  };

  static void EFIAPI PppoeFrameReceivedNotify(EFI_EVENT event, void* context);
  void OnFrameReceived();
  EFI_STATUS ArmReceive();

  ServiceChild<EFI_MANAGED_NETWORK_PROTOCOL> mnp_;
  EthernetAddress ownMac_ = {};
  uint32_t mediaHeaderSize_ = 0;
  EFI_MANAGED_NETWORK_COMPLETION_TOKEN receiveToken_ = {};
  std::function<void(ByteSpan)> handler_;
  std::vector<std::unique_ptr<Transmission>> transmissions_;
};
