// TCP over IPv4.
#pragma once

#include "platform/uefi/network.h"

struct EFI_TCP4_ACCESS_POINT {
  BOOLEAN UseDefaultAddress;
  EFI_IPv4_ADDRESS StationAddress;
  EFI_IPv4_ADDRESS SubnetMask;
  uint16_t StationPort;
  EFI_IPv4_ADDRESS RemoteAddress;
  uint16_t RemotePort;
  BOOLEAN ActiveFlag;
};
static_assert(sizeof(EFI_TCP4_ACCESS_POINT) == 20);

struct EFI_TCP4_OPTION {
  uint32_t ReceiveBufferSize;
  uint32_t SendBufferSize;
  uint32_t MaxSynBackLog;
  uint32_t ConnectionTimeout;
  uint32_t DataRetries;
  uint32_t FinTimeout;
  uint32_t TimeWaitTimeout;
  uint32_t KeepAliveProbes;
  uint32_t KeepAliveTime;
  uint32_t KeepAliveInterval;
  BOOLEAN EnableNagle;
  BOOLEAN EnableTimeStamp;
  BOOLEAN EnableWindowScaling;
  BOOLEAN EnableSelectiveAck;
  BOOLEAN EnablePathMtuDiscovery;
};
static_assert(sizeof(EFI_TCP4_OPTION) == 48);

struct EFI_TCP4_CONFIG_DATA {
  uint8_t TypeOfService;
  uint8_t TimeToLive;
  EFI_TCP4_ACCESS_POINT AccessPoint;
  EFI_TCP4_OPTION* ControlOption;
};
static_assert(sizeof(EFI_TCP4_CONFIG_DATA) == 32);

struct EFI_TCP4_COMPLETION_TOKEN {
  EFI_EVENT Event;
  EFI_STATUS Status;
};

struct EFI_TCP4_CONNECTION_TOKEN {
  EFI_TCP4_COMPLETION_TOKEN CompletionToken;
};

struct EFI_TCP4_RECEIVE_DATA {
  BOOLEAN UrgentFlag;
  uint32_t DataLength;
  uint32_t FragmentCount;
  NetFragment FragmentTable[1];
};

struct EFI_TCP4_TRANSMIT_DATA {
  BOOLEAN Push;
  BOOLEAN Urgent;
  uint32_t DataLength;
  uint32_t FragmentCount;
  NetFragment FragmentTable[1];
};
static_assert(sizeof(EFI_TCP4_RECEIVE_DATA) == 32 && sizeof(EFI_TCP4_TRANSMIT_DATA) == 32);

struct EFI_TCP4_IO_TOKEN {
  EFI_TCP4_COMPLETION_TOKEN CompletionToken;
  union {
    EFI_TCP4_RECEIVE_DATA* RxData;
    EFI_TCP4_TRANSMIT_DATA* TxData;
  } Packet;
};

struct EFI_TCP4_CLOSE_TOKEN {
  EFI_TCP4_COMPLETION_TOKEN CompletionToken;
  BOOLEAN AbortOnClose;
};

struct EFI_TCP4_PROTOCOL {
  static constexpr EFI_GUID GUID = Guid("65530BC7-A359-410F-B010-5AADC7EC2B62");
  static constexpr EFI_GUID SERVICE_BINDING_GUID = Guid("00720665-67EB-4A99-BAF7-D3C33A1C7CC9");

  void* GetModeData;
  EFI_STATUS(EFIAPI* Configure)(EFI_TCP4_PROTOCOL* self, EFI_TCP4_CONFIG_DATA* config);
  EFI_STATUS(EFIAPI* Routes)
  (EFI_TCP4_PROTOCOL* self, BOOLEAN deleteRoute, EFI_IPv4_ADDRESS* subnet, EFI_IPv4_ADDRESS* mask,
   EFI_IPv4_ADDRESS* gateway);
  EFI_STATUS(EFIAPI* Connect)(EFI_TCP4_PROTOCOL* self, EFI_TCP4_CONNECTION_TOKEN* token);
  void* Accept;
  EFI_STATUS(EFIAPI* Transmit)(EFI_TCP4_PROTOCOL* self, EFI_TCP4_IO_TOKEN* token);
  EFI_STATUS(EFIAPI* Receive)(EFI_TCP4_PROTOCOL* self, EFI_TCP4_IO_TOKEN* token);
  EFI_STATUS(EFIAPI* Close)(EFI_TCP4_PROTOCOL* self, EFI_TCP4_CLOSE_TOKEN* token);
  void* Cancel;
  EFI_STATUS(EFIAPI* Poll)(EFI_TCP4_PROTOCOL* self);
};
