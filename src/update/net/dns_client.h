// The client behind KoltDnsProtocol.
#pragma once

#include "update/net/client_protocols.h"
#include "update/net/udp_channel.h"

struct DnsRecord {
  DnsRecord(EFI_IPv4_ADDRESS station, EFI_IPv4_ADDRESS subnetMask, EFI_IPv4_ADDRESS server)
      : channel(station, subnetMask, server) {}

  Udp4pack channel;
};

// From the last answer that passed the checks.
EFI_IPv4_ADDRESS ResolvedServerAddress();

// KoltDnsProtocol::DNSInit, with the addresses that the interface does not carry.
EFI_STATUS DNSInit(DnsRecord** dns, const NetClientSettings& settings, EFI_IPv4_ADDRESS subnetMask);
EFI_STATUS EFIAPI DNSConnect(KoltDnsProtocol* self, EFI_HANDLE device, const EFI_IP4_IPCONFIG_DATA* config,
                             DnsRecord* dns);
// EFI_TIMEOUT when the resolver is silent, EFI_PROTOCOL_ERROR when its reply holds no address for us.
EFI_STATUS EFIAPI DNS_GetIPbyName(KoltDnsProtocol* self, DnsRecord* dns, const char* host);
EFI_STATUS EFIAPI DNS_GetIdxIPbyName(KoltDnsProtocol* self, DnsRecord* dns);
