// Frames of one EtherType, on a controller that several clients share.
#pragma once

#include "platform/uefi/simple_network.h"

struct EFI_MANAGED_NETWORK_CONFIG_DATA {
  uint32_t ReceivedQueueTimeoutValue;
  uint32_t TransmitQueueTimeoutValue;
  uint16_t ProtocolTypeFilter;
  BOOLEAN EnableUnicastReceive;
  BOOLEAN EnableMulticastReceive;
  BOOLEAN EnableBroadcastReceive;
  BOOLEAN EnablePromiscuousReceive;
  BOOLEAN FlushQueuesOnReset;
  BOOLEAN EnableReceiveTimestamps;
  BOOLEAN DisableBackgroundPolling;
};
static_assert(sizeof(EFI_MANAGED_NETWORK_CONFIG_DATA) == 20);

struct EFI_MANAGED_NETWORK_RECEIVE_DATA {
  EFI_TIME Timestamp;
  EFI_EVENT RecycleEvent;
  uint32_t PacketLength;
  uint32_t HeaderLength;
  uint32_t AddressLength;
  uint32_t DataLength;
  BOOLEAN BroadcastFlag;
  BOOLEAN MulticastFlag;
  BOOLEAN PromiscuousFlag;
  uint16_t ProtocolType;
  void* DestinationAddress;
  void* SourceAddress;
  void* MediaHeader;
  void* PacketData;
};
static_assert(sizeof(EFI_MANAGED_NETWORK_RECEIVE_DATA) == 80);

struct EFI_MANAGED_NETWORK_TRANSMIT_DATA {
  EFI_MAC_ADDRESS* DestinationAddress;
  EFI_MAC_ADDRESS* SourceAddress;
  uint16_t ProtocolType;
  uint32_t DataLength;
  uint16_t HeaderLength;
  uint16_t FragmentCount;
  NetFragment FragmentTable[1];
};
static_assert(sizeof(EFI_MANAGED_NETWORK_TRANSMIT_DATA) == 48);

struct EFI_MANAGED_NETWORK_COMPLETION_TOKEN {
  EFI_EVENT Event;
  EFI_STATUS Status;
  union {
    EFI_MANAGED_NETWORK_RECEIVE_DATA* RxData;
    EFI_MANAGED_NETWORK_TRANSMIT_DATA* TxData;
  } Packet;
};

struct EFI_MANAGED_NETWORK_PROTOCOL {
  static constexpr EFI_GUID GUID = Guid("7AB33A91-ACE5-4326-B572-E7EE33D39F16");
  static constexpr EFI_GUID SERVICE_BINDING_GUID = Guid("F36FF770-A7E1-42CF-9ED2-56F0F271F44C");

  EFI_STATUS(EFIAPI* GetModeData)
  (EFI_MANAGED_NETWORK_PROTOCOL* self, EFI_MANAGED_NETWORK_CONFIG_DATA* config, EFI_SIMPLE_NETWORK_MODE* mode);
  EFI_STATUS(EFIAPI* Configure)(EFI_MANAGED_NETWORK_PROTOCOL* self, EFI_MANAGED_NETWORK_CONFIG_DATA* config);
  void* McastIpToMac;
  void* Groups;
  EFI_STATUS(EFIAPI* Transmit)(EFI_MANAGED_NETWORK_PROTOCOL* self, EFI_MANAGED_NETWORK_COMPLETION_TOKEN* token);
  EFI_STATUS(EFIAPI* Receive)(EFI_MANAGED_NETWORK_PROTOCOL* self, EFI_MANAGED_NETWORK_COMPLETION_TOKEN* token);
  EFI_STATUS(EFIAPI* Cancel)(EFI_MANAGED_NETWORK_PROTOCOL* self, EFI_MANAGED_NETWORK_COMPLETION_TOKEN* token);
  EFI_STATUS(EFIAPI* Poll)(EFI_MANAGED_NETWORK_PROTOCOL* self);
};
