#include "update/net/client_protocols.h"

#include "platform/firmware.h"
#include "platform/uefi/dhcp4.h"
#include "update/net/dhcp_link.h"
#include "update/net/dns_client.h"
#include "update/net/http_client.h"
#include "update/net/pppoe_client.h"

namespace {

// The controllers on which the platform offers what a client runs on.
template <typename Transport, typename Client>
EFI_STATUS EFIAPI ListControllers(Client*, UINTN* count, EFI_HANDLE** handles) {
  return LogFailure(
      "Locate Service Binding Handle Fail = %r\n",
      BootServices()->LocateHandleBuffer(ByProtocol, &Transport::SERVICE_BINDING_GUID, nullptr, count, handles));
}

NetClientSettings settings;

EFI_STATUS EFIAPI InitDns(KoltDnsProtocol*, DnsRecord** dns, EFI_IPv4_ADDRESS subnetMask) {
  return DNSInit(dns, settings, subnetMask);
}

EFI_STATUS EFIAPI Download(KoltDownloadProtocol* self, const char* host, const char* path, BOOLEAN unzip,
                           BOOLEAN copyToUsb, uint8_t** image, UINTN* size) {
  return DownloadFile(self, *settings.downloadCheck, host, path, unzip, copyToUsb, image, size);
}

KoltCableProtocol cable = {
    .DeviceHandle = ListControllers<EFI_DHCP4_PROTOCOL>,
    .Start = Cable_Init,
    .Stop = Cable_Stop,
};
KoltPppoeProtocol pppoe = {
    .DeviceHandle = ListControllers<EFI_MANAGED_NETWORK_PROTOCOL>,
    .PPPOEInit = PPPOEInit,
    .Discovery = PppoeDiscovery,
    .Session = PppoeSession,
    .Stop = PPPOE_Stop,
};
KoltDnsProtocol dns = {
    .DNSDeviceHandle = ListControllers<EFI_UDP4_PROTOCOL>,
    .DNSInit = InitDns,
    .DNSConnect = DNSConnect,
    .GetIPbyName = DNS_GetIPbyName,
    .GetIdxIPbyName = DNS_GetIdxIPbyName,
};
KoltHttpProtocol http = {
    .DeviceHandle = ListControllers<EFI_TCP4_PROTOCOL>,
    .StrToIpv4 = StrToIpv4,
    .HTTPInit = HTTPInit,
    .HTTPConnect = HTTPConnect,
    .GET_Idx = GET_Idx,
    .Disconnect = HttpDisconnect,
};
KoltDownloadProtocol download = {.Download_File = Download, .GetDownloadProgress = GetDownloadProgress};

NetClients clients = {nullptr, &cable, &pppoe, &dns, &http, &download, &settings};

}  // namespace

// The statuses do not matter: a repeated call finds everything in place, and the tables work even when unpublished.
const NetClients& InstallNetClientProtocols(const DownloadCheck& check) {
  settings.downloadCheck = &check;
  if (!clients.handle) {
    BootServices()->InstallMultipleProtocolInterfaces(&clients.handle, &dns.GUID, &dns, &http.GUID, &http, &pppoe.GUID,
                                                      &pppoe, &cable.GUID, &cable, &download.GUID, &download, nullptr);
  }
  pppoe.ImageHandle = http.ImageHandle = dns.ImageHandle = cable.ImageHandle = ImageHandle();
  pppoe.ClientHandle = http.ClientHandle = dns.ClientHandle = clients.handle;
  for (const EFI_GUID* guid : {&cable.GUID, &pppoe.GUID, &dns.GUID, &http.GUID, &download.GUID}) {
    void* interface = nullptr;
    BootServices()->OpenProtocol(clients.handle, guid, &interface, ImageHandle(), clients.handle,
                                 EFI_OPEN_PROTOCOL_BY_DRIVER);
  }
  return clients;
}
