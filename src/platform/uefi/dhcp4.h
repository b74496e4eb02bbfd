// The platform's DHCP client.
#pragma once

#include "platform/uefi/network.h"

// Lets a caller obtain an IPv4 lease from the firmware. A child instance comes from the service
// binding, Configure gives it the retry timings and options, Start runs the exchange, and
// GetModeData then reports the state and the leased addresses. Members typed void* only hold their
// places in the table.
enum EFI_DHCP4_STATE : uint32_t {
  Dhcp4Stopped,
  Dhcp4Init,
  Dhcp4Selecting,
  Dhcp4Requesting,
  Dhcp4Bound,
  Dhcp4Renewing,
  Dhcp4Rebinding,
  Dhcp4InitReboot,
  Dhcp4Rebooting,
};

// Followed by its value.
struct EFI_DHCP4_PACKET_OPTION {
  uint8_t OpCode;
  uint8_t Length;
};

struct EFI_DHCP4_CONFIG_DATA {
  uint32_t DiscoverTryCount;
  uint32_t* DiscoverTimeout;
  uint32_t RequestTryCount;
  uint32_t* RequestTimeout;
  EFI_IPv4_ADDRESS ClientAddress;
  void* Dhcp4Callback;
  void* CallbackContext;
  uint32_t OptionCount;
  EFI_DHCP4_PACKET_OPTION** OptionList;
};
// With 8-byte pointers, padding follows both try counts, ClientAddress and OptionCount, which
// brings 56 bytes of fields to 72.
static_assert(sizeof(EFI_DHCP4_CONFIG_DATA) == 72);

struct EFI_DHCP4_MODE_DATA {
  EFI_DHCP4_STATE State;
  EFI_DHCP4_CONFIG_DATA ConfigData;
  EFI_IPv4_ADDRESS ClientAddress;
  EFI_MAC_ADDRESS ClientMacAddress;
  EFI_IPv4_ADDRESS ServerAddress;
  EFI_IPv4_ADDRESS RouterAddress;
  EFI_IPv4_ADDRESS SubnetMask;
  uint32_t LeaseTime;
  void* ReplyPacket;
};
static_assert(sizeof(EFI_DHCP4_MODE_DATA) == 144);

struct EFI_DHCP4_PROTOCOL {
  static constexpr EFI_GUID GUID = Guid("8A219718-4EF5-4761-91C8-C0F04BDA9E56");
  static constexpr EFI_GUID SERVICE_BINDING_GUID = Guid("9D9A39D8-BD42-4A73-A4D5-8EE94BE11380");

  EFI_STATUS(EFIAPI* GetModeData)(EFI_DHCP4_PROTOCOL* self, EFI_DHCP4_MODE_DATA* mode);
  EFI_STATUS(EFIAPI* Configure)(EFI_DHCP4_PROTOCOL* self, EFI_DHCP4_CONFIG_DATA* config);
  // With a null event the call waits for the outcome; otherwise it returns at once and signals the
  // event later.
  EFI_STATUS(EFIAPI* Start)(EFI_DHCP4_PROTOCOL* self, EFI_EVENT completion);
  void* RenewRebind;
  void* Release;
  void* Stop;
  void* Build;
  void* TransmitReceive;
  void* Parse;
};
