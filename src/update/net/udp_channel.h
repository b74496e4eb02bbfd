// The UDP socket beneath the DNS client.
#pragma once

#include <vector>

#include "platform/bytes.h"
#include "platform/uefi/udp4.h"
#include "update/net/net_support.h"

class Udp4pack {
 public:
  Udp4pack(EFI_IPv4_ADDRESS station, EFI_IPv4_ADDRESS subnetMask, EFI_IPv4_ADDRESS resolver);
  ~Udp4pack() { udp_.Close(); }

  EFI_STATUS Connect(EFI_HANDLE device, const EFI_IP4_IPCONFIG_DATA* config);
  EFI_STATUS UdpTransmit(ByteSpan datagram);
  EFI_STATUS UDPReceive(std::vector<uint8_t>& datagram);

 private:
  EFI_STATUS InitializeInstanceData();
  EFI_STATUS Udp4ConfigureSession();
  // Waits for a token that was queued with the status `queued`, and gives the token's own. It is never left pending.
  EFI_STATUS Await(EFI_STATUS queued, const FlagEvent& done, EFI_UDP4_COMPLETION_TOKEN& token);

  EFI_UDP4_SESSION_DATA session_;
  EFI_IPv4_ADDRESS subnetMask_;
  ServiceChild<EFI_UDP4_PROTOCOL> udp_;
  FlagEvent transmitted_, received_;
  EFI_UDP4_COMPLETION_TOKEN transmitToken_ = {};
  EFI_UDP4_COMPLETION_TOKEN receiveToken_ = {};
};
