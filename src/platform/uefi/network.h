// What the network protocols share: addresses, status codes and the service binding that makes their instances.
#pragma once

#include <array>

#include "platform/uefi/base.h"

constexpr EFI_STATUS EFI_CONNECTION_FIN = EFI_ERROR_BIT | 104;
constexpr EFI_STATUS EFI_CONNECTION_RESET = EFI_ERROR_BIT | 105;
constexpr EFI_STATUS EFI_CONNECTION_REFUSED = EFI_ERROR_BIT | 106;

struct EFI_IPv4_ADDRESS {
  uint8_t Addr[4];

  constexpr bool operator==(const EFI_IPv4_ADDRESS&) const = default;
  constexpr bool IsZero() const { return *this == EFI_IPv4_ADDRESS{}; }
};

using EthernetAddress = std::array<uint8_t, 6>;

struct EFI_MAC_ADDRESS {
  uint8_t Addr[32];

  constexpr EthernetAddress Ethernet() const { return {Addr[0], Addr[1], Addr[2], Addr[3], Addr[4], Addr[5]}; }
};

// One piece of a packet. The standard declares it anew, and alike, for each protocol.
struct NetFragment {
  uint32_t FragmentLength;
  void* FragmentBuffer;
};

// Each protocol names the GUID of its own as SERVICE_BINDING_GUID.
struct EFI_SERVICE_BINDING_PROTOCOL {
  EFI_STATUS(EFIAPI* CreateChild)(EFI_SERVICE_BINDING_PROTOCOL* self, EFI_HANDLE* child);
  EFI_STATUS(EFIAPI* DestroyChild)(EFI_SERVICE_BINDING_PROTOCOL* self, EFI_HANDLE child);
};
