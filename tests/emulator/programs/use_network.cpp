// Goes the update's way through the network clients, without its pages, and logs how far it came. The host file
// "network" holds "dhcp", "fixed", or a PPPoE account and password.
#include "board/emulator/host_files.h"
#include "engine/support/print.h"
#include "engine/support/strings.h"
#include "platform/firmware.h"
#include "platform/module_entry.h"
#include "platform/uefi/setup_services.h"
#include "update/authenticode.h"
#include "update/net/download_check.h"
#include "update/net/http_client.h"
#include "update/net/net_settings.h"

namespace {

// Here an image is nothing but a driver.
class SignedDriver final : public DownloadCheck {
 public:
  // The download client accepts or rejects an image by this result. Here the signature is the
  // whole test.
  EFI_STATUS Verify(ByteSpan image) const override { return VerifyAuthenticode(image, UPDATE_CERTIFICATE); }
};

const SignedDriver signedDriver;

// The steps take no arguments, so these globals carry the results from one to the next:
// BringLinkUp fills the link, Resolve and Connect use it, and the HTTP record made by Connect
// serves the later steps.
NetClients clients;
EFI_IP4_ROUTE_TABLE fixedRoute = {.GatewayAddress = {192, 0, 2, 1}};
EFI_IP4_IPCONFIG_DATA link;
PPPOEService* session;
HttpRecord* http;

// Asks a client for its controllers and returns the first, or null if the call fails. The handle
// is copied out before PoolPtr frees the array. The clients share this helper because their list
// functions have the same shape.
template <typename Client>
EFI_HANDLE FirstController(Client* client, EFI_STATUS(EFIAPI* list)(Client*, UINTN*, EFI_HANDLE**)) {
  UINTN count = 0;
  EFI_HANDLE* handles = nullptr;
  return IsError(list(client, &count, &handles)) ? nullptr : *PoolPtr<EFI_HANDLE>(handles);
}

EFI_STATUS DialUp(std::string_view account, std::string_view password) {
  SetupServicesProtocol asIfInSetup = {};
  EFI_HANDLE handle = nullptr;
  // The setup services are present only during PPPOEInit. They are removed before discovery, also
  // when the call failed, because the interface lies on this function's stack.
  InstallProtocol(handle, &asIfInSetup);
  PppoeConfig config;
  account.copy(config.Login_Name, PPPOE_CREDENTIAL_LENGTH);
  password.copy(config.Login_Password, PPPOE_CREDENTIAL_LENGTH);
  KoltPppoeProtocol* pppoe = clients.koltpppoe;
  EFI_STATUS status = pppoe->PPPOEInit(pppoe, FirstController(pppoe, pppoe->DeviceHandle), &session, &config);
  UninstallProtocol(handle, &asIfInSetup);
  // Each stage runs only if the ones before it succeeded, so the first failure is what is
  // returned. The session stage fills in the station address and the DNS server.
  if (!IsError(status)) status = pppoe->Discovery(pppoe, session);
  if (!IsError(status)) status = pppoe->Session(pppoe, session, &link.StationAddress, &clients.settings->dnsServer);
  // A point-to-point link has no neighbors, so the mask covers the address alone.
  link.SubnetMask = {255, 255, 255, 255};
  return status;
}

EFI_STATUS BringLinkUp() {
  const std::string text = AsciiFromBytes(board::ReadHostFile("opt/setupfront/network"));
  const auto words = SplitList(text, ' ');
  // Two words are an account and a password. This path returns before the public resolver is set
  // below, since the session brings its own DNS server.
  if (words.size() == 2) return DialUp(words[0], words[1]);
  clients.settings->dnsServer = PUBLIC_RESOLVER;
  KoltCableProtocol* cable = clients.koltcable;
  if (text == "dhcp") return cable->Start(cable, FirstController(cable, cable->DeviceHandle), &link);
  // The address, its mask, and a table of one route. That route has a zero network and mask, so it
  // matches every destination and leads to the gateway.
  link = {{192, 0, 2, 7}, {255, 255, 255, 0}, 1, &fixedRoute};
  // Exactly one adapter must offer IPv4 configuration; none or two give EFI_NOT_FOUND.
  return LocateHandles(EFI_IP4_CONFIG_PROTOCOL::GUID).size() == 1 ? EFI_SUCCESS : EFI_NOT_FOUND;
}

EFI_STATUS Resolve() {
  KoltDnsProtocol* dns = clients.koltdns;
  DnsRecord* record = nullptr;
  // The station address comes from the link, so BringLinkUp has to run first, and it is set before
  // DNSInit.
  clients.settings->dnsStation = link.StationAddress;
  EFI_STATUS status = dns->DNSInit(dns, &record, link.SubnetMask);
  if (!IsError(status)) status = dns->DNSConnect(dns, FirstController(dns, dns->DNSDeviceHandle), &link, record);
  if (!IsError(status)) status = dns->GetIdxIPbyName(dns, record);
  return IsError(status) ? status : dns->GetIPbyName(dns, record, UPDATE_HOST);
}

EFI_STATUS Connect() {
  KoltHttpProtocol* client = clients.kolthttp;
  client->HTTPInit(client, &http, link.StationAddress, link.SubnetMask);
  // Download_File gets no HTTP record among its arguments, so the download client is given the new
  // one here after each connection.
  clients.koltdownload->HTTPptr = http;
  return client->HTTPConnect(client, FirstController(client, client->DeviceHandle), &link, http);
}

EFI_STATUS FetchIndex() {
  // The leading std::string makes the plus signs join text, not add pointers.
  const std::string path = std::string(INDEX_ROOT) + UPDATE_INDEX_FOLDER + INDEX_MODEL + ".idx";
  return clients.kolthttp->GET_Idx(clients.kolthttp, http, UPDATE_HOST, path.c_str());
}

EFI_STATUS Download() {
  // Relies on FetchIndex having filled the record's index.
  const IndexEntry& newest = http->index.entries[0];
  DebugPrint("network: version %ld at %s\n", newest.Version, Ipv4ToText(link.StationAddress));
  std::string path = UnicodeToAsciiDup(newest.ROMPath + u"/" + newest.Name);
  // The index may write folders with backslashes, which a URL path does not use: A\B and C.cap
  // become A/B/C.cap.
  std::ranges::replace(path, '\\', '/');
  uint8_t* image = nullptr;
  UINTN size = 0;
  return clients.koltdownload->Download_File(clients.koltdownload, UPDATE_HOST, path.c_str(), true, true, &image,
                                             &size);
}

EFI_STATUS Disconnect() { return clients.kolthttp->Disconnect(clients.kolthttp, http); }

// It connects twice, as after a retry: the new records must displace the old ones while those are still open.
constexpr std::pair<const char*, EFI_STATUS (*)()> STEPS[] = {
    {"link", BringLinkUp},  {"name", Resolve},          {"connect", Connect}, {"index", FetchIndex},
    {"link", BringLinkUp},  {"name", Resolve},          {"connect", Connect}, {"index", FetchIndex},
    {"download", Download}, {"disconnect", Disconnect},
};

}  // namespace

EFI_STATUS EFIAPI ModuleEntryPoint(EFI_HANDLE, EFI_SYSTEM_TABLE*) {
  clients = InstallNetClientProtocols(signedDriver);
  for (const auto& step : STEPS) {
    const EFI_STATUS status = step.second();
    // Passes over a success, except at the last step. So what follows runs once, for the first
    // failure or for the end of the list. The address comparison works because step is a reference
    // into STEPS.
    if (!IsError(status) && &step != std::end(STEPS) - 1) continue;
    clients.koltpppoe->Stop(clients.koltpppoe, session);
    // The error bit is masked off, so EFI_NOT_FOUND is logged as e and a full run ends with 0.
    DebugPrint("network: ended at %a with %lx.\n", step.first, status & ~EFI_ERROR_BIT);
    break;
  }
  // The interfaces lie in this image, so it has to stay.
  for (;;) asm volatile("hlt");
}
