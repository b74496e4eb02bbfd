// IPv4 settings. Nothing calls the two protocols: the first is only held open, the second only counted.
#pragma once

#include "platform/uefi/network.h"

struct EFI_IP4_ROUTE_TABLE {
  EFI_IPv4_ADDRESS SubnetAddress;
  EFI_IPv4_ADDRESS SubnetMask;
  EFI_IPv4_ADDRESS GatewayAddress;
};
static_assert(sizeof(EFI_IP4_ROUTE_TABLE) == 12);

struct EFI_IP4_IPCONFIG_DATA {
  EFI_IPv4_ADDRESS StationAddress;
  EFI_IPv4_ADDRESS SubnetMask;
  uint32_t RouteTableSize;
  EFI_IP4_ROUTE_TABLE* RouteTable;
};
static_assert(sizeof(EFI_IP4_IPCONFIG_DATA) == 24);

struct EFI_IP4_PROTOCOL {
  static constexpr EFI_GUID GUID = Guid("41D94CD2-35B6-455A-8258-D4E51334AADD");
  static constexpr EFI_GUID SERVICE_BINDING_GUID = Guid("C51711E7-B4BF-404A-BFB8-0A048EF1FFE4");
};

struct EFI_IP4_CONFIG_PROTOCOL {
  static constexpr EFI_GUID GUID = Guid("3B95AA31-3793-434B-8667-C8070892E05E");

  EFI_STATUS(EFIAPI* Start)(EFI_IP4_CONFIG_PROTOCOL* self, EFI_EVENT done, EFI_EVENT reconfigured);
  EFI_STATUS(EFIAPI* Stop)(EFI_IP4_CONFIG_PROTOCOL* self);
  EFI_STATUS(EFIAPI* GetData)(EFI_IP4_CONFIG_PROTOCOL* self, UINTN* size, EFI_IP4_IPCONFIG_DATA* data);
};
