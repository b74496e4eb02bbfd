// UDP over IPv4.
#pragma once

#include "platform/uefi/network.h"

struct EFI_UDP4_CONFIG_DATA {
  BOOLEAN AcceptBroadcast;
  BOOLEAN AcceptPromiscuous;
  BOOLEAN AcceptAnyPort;
  BOOLEAN AllowDuplicatePort;
  uint8_t TypeOfService;
  uint8_t TimeToLive;
  BOOLEAN DoNotFragment;
  uint32_t ReceiveTimeout;
  uint32_t TransmitTimeout;
  BOOLEAN UseDefaultAddress;
  EFI_IPv4_ADDRESS StationAddress;
  EFI_IPv4_ADDRESS SubnetMask;
  uint16_t StationPort;
  EFI_IPv4_ADDRESS RemoteAddress;
  uint16_t RemotePort;
};
static_assert(sizeof(EFI_UDP4_CONFIG_DATA) == 36);

struct EFI_UDP4_SESSION_DATA {
  EFI_IPv4_ADDRESS SourceAddress;
  uint16_t SourcePort;
  EFI_IPv4_ADDRESS DestinationAddress;
  uint16_t DestinationPort;
};
static_assert(sizeof(EFI_UDP4_SESSION_DATA) == 12);

struct EFI_UDP4_RECEIVE_DATA {
  EFI_TIME TimeStamp;
  EFI_EVENT RecycleSignal;
  EFI_UDP4_SESSION_DATA UdpSession;
  uint32_t DataLength;
  uint32_t FragmentCount;
  NetFragment FragmentTable[1];
};
static_assert(sizeof(EFI_UDP4_RECEIVE_DATA) == 64);

struct EFI_UDP4_TRANSMIT_DATA {
  EFI_UDP4_SESSION_DATA* UdpSessionData;
  EFI_IPv4_ADDRESS* GatewayAddress;
  uint32_t DataLength;
  uint32_t FragmentCount;
  NetFragment FragmentTable[1];
};
static_assert(sizeof(EFI_UDP4_TRANSMIT_DATA) == 40);

struct EFI_UDP4_COMPLETION_TOKEN {
  EFI_EVENT Event;
  EFI_STATUS Status;
  union {
    EFI_UDP4_RECEIVE_DATA* RxData;
    EFI_UDP4_TRANSMIT_DATA* TxData;
  } Packet;
};

struct EFI_UDP4_PROTOCOL {
  static constexpr EFI_GUID GUID = Guid("3AD9DF29-4501-478D-B1F8-7F7FE70E50F3");
  static constexpr EFI_GUID SERVICE_BINDING_GUID = Guid("83F01464-99BD-45E5-B383-AF6305D8E9E6");

  EFI_STATUS(EFIAPI* GetModeData)
  (EFI_UDP4_PROTOCOL* self, EFI_UDP4_CONFIG_DATA* config, void* ip4Mode, void* mnpConfig, void* snpMode);
  EFI_STATUS(EFIAPI* Configure)(EFI_UDP4_PROTOCOL* self, EFI_UDP4_CONFIG_DATA* config);
  void* Groups;
  EFI_STATUS(EFIAPI* Routes)
  (EFI_UDP4_PROTOCOL* self, BOOLEAN deleteRoute, EFI_IPv4_ADDRESS* subnet, EFI_IPv4_ADDRESS* mask,
   EFI_IPv4_ADDRESS* gateway);
  EFI_STATUS(EFIAPI* Transmit)(EFI_UDP4_PROTOCOL* self, EFI_UDP4_COMPLETION_TOKEN* token);
  EFI_STATUS(EFIAPI* Receive)(EFI_UDP4_PROTOCOL* self, EFI_UDP4_COMPLETION_TOKEN* token);
  EFI_STATUS(EFIAPI* Cancel)(EFI_UDP4_PROTOCOL* self, EFI_UDP4_COMPLETION_TOKEN* token);
  EFI_STATUS(EFIAPI* Poll)(EFI_UDP4_PROTOCOL* self);
};
