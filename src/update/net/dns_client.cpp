#include "update/net/dns_client.h"

#include <memory>

#include "engine/support/print.h"
#include "update/net/dns_message.h"
#include "update/net/net_settings.h"

namespace {

std::unique_ptr<DnsRecord> recordInUse;
EFI_IPv4_ADDRESS resolvedAddress;

}  // namespace

EFI_IPv4_ADDRESS ResolvedServerAddress() { return resolvedAddress; }

EFI_STATUS DNSInit(DnsRecord** dns, const NetClientSettings& settings, EFI_IPv4_ADDRESS subnetMask) {
  recordInUse = std::make_unique<DnsRecord>(settings.dnsStation, subnetMask, settings.dnsServer);
  *dns = recordInUse.get();
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI DNSConnect(KoltDnsProtocol*, EFI_HANDLE device, const EFI_IP4_IPCONFIG_DATA* config, DnsRecord* dns) {
  return device ? dns->channel.Connect(device, config) : EFI_ABORTED;
}

EFI_STATUS EFIAPI DNS_GetIPbyName(KoltDnsProtocol*, DnsRecord* dns, const char* host) {
  const std::vector<uint8_t> query = BuildDnsQuery(NetRandom32(), host);
  if (query.empty()) return EFI_INVALID_PARAMETER;
  std::vector<uint8_t> reply;
  EFI_STATUS status = LogFailure("DNSTransmit Fail = %r\n", dns->channel.UdpTransmit(query));
  if (!IsError(status)) status = dns->channel.UDPReceive(reply);
  if (IsError(status)) return status;

  const auto address = DnsCheckAnswer(query, reply);
  if (!address) return EFI_PROTOCOL_ERROR;
  resolvedAddress = *address;
  DebugPrint("RemoteIP = %s\n", Ipv4ToText(resolvedAddress));
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI DNS_GetIdxIPbyName(KoltDnsProtocol* self, DnsRecord* dns) {
  return DNS_GetIPbyName(self, dns, INDEX_HOST);
}
