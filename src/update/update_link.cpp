#include "update/update_link.h"

#include "engine/support/nvram.h"
#include "engine/support/strings.h"
#include "platform/firmware.h"
#include "update/net/http_client.h"
#include "update/net/net_settings.h"
#include "update/net/net_support.h"
#include "update/verify_image.h"

namespace {

constexpr int RESOLVER_RETRIES = 2;
constexpr EFI_IPv4_ADDRESS POINT_TO_POINT_MASK = {255, 255, 255, 255};

template <typename Client>
std::vector<EFI_HANDLE> Controllers(Client* client, EFI_STATUS(EFIAPI* list)(Client*, UINTN*, EFI_HANDLE**)) {
  UINTN count = 0;
  EFI_HANDLE* handles = nullptr;
  if (IsError(list(client, &count, &handles))) return {};
  const PoolPtr<EFI_HANDLE> owner(handles);
  return std::vector<EFI_HANDLE>(handles, handles + count);
}

// Leaves `controller` at the one that was tried last.
template <typename Attempt>
EFI_STATUS TryControllers(const std::vector<EFI_HANDLE>& handles, size_t& controller, const Attempt& attempt) {
  if (handles.empty()) return EFI_NOT_FOUND;
  const EFI_STATUS status = attempt(handles[controller = 0]);
  return IsError(status) && handles.size() == 2 ? attempt(handles[controller = 1]) : status;
}

void CopyCredential(std::u16string_view text, char (&field)[PPPOE_CREDENTIAL_LENGTH + 1]) {
  std::ranges::transform(text.substr(0, PPPOE_CREDENTIAL_LENGTH), field,
                         [](char16_t c) { return static_cast<char>(c); });
}

const char* HostName(bool usesUpdateHost) { return usesUpdateHost ? UPDATE_HOST : DOWNLOAD_HOST; }

}  // namespace

LinkSettings::~LinkSettings() { ZeroAndFreeString(password); }

EFI_STATUS UpdateLink::ConnectUpdateServer(ConnectionType type, const LinkSettings& settings) {
  ShutDown();
  ClearLinkLost();
  clients_ = &InstallNetClientProtocols(UpdateImageCheck());
  type_ = type;
  usesUpdateHost_ = ReadNvramValue<uint8_t>(u"FTMActiveFlag", BoardVariableGuid).value_or(1) == 1;
  const EFI_STATUS status = type == ConnectionType::Dhcp    ? ConnectByDhcp()
                            : type == ConnectionType::Pppoe ? ConnectByPppoe(settings)
                                                            : ConnectByFixedIp(settings);
  connected_ = !IsError(status);
  if (!connected_) ShutDown();
  return status;
}

EFI_STATUS UpdateLink::ConnectByDhcp() {
  KoltCableProtocol* cable = clients_->koltcable;
  const EFI_STATUS status = TryControllers(Controllers(cable, cable->DeviceHandle), controller_,
                                           [&](EFI_HANDLE handle) { return cable->Start(cable, handle, &config_); });
  if (IsError(status)) return status;
  leasedRoutes_.reset(config_.RouteTable);
  // The DNS server that came with the lease is not used.
  return ReachServer(PUBLIC_RESOLVER);
}

EFI_STATUS UpdateLink::ConnectByPppoe(const LinkSettings& settings) {
  KoltPppoeProtocol* pppoe = clients_->koltpppoe;
  PppoeConfig login;
  CopyCredential(settings.account, login.Login_Name);
  CopyCredential(settings.password, login.Login_Password);
  const EFI_STATUS status = TryControllers(Controllers(pppoe, pppoe->DeviceHandle), controller_,
                                           [&](EFI_HANDLE handle) { return StartSession(handle, login); });
  WipeMemory(&login, sizeof(login));
  config_.SubnetMask = POINT_TO_POINT_MASK;
  return IsError(status) ? status : ReachServer(sessionDnsServer_);
}

EFI_STATUS UpdateLink::StartSession(EFI_HANDLE controller, const PppoeConfig& config) {
  KoltPppoeProtocol* pppoe = clients_->koltpppoe;
  EFI_STATUS status = pppoe->PPPOEInit(pppoe, controller, &session_, &config);
  if (!IsError(status)) status = pppoe->Discovery(pppoe, session_);
  return IsError(status) ? status : pppoe->Session(pppoe, session_, &config_.StationAddress, &sessionDnsServer_);
}

EFI_STATUS UpdateLink::ConnectByFixedIp(const LinkSettings& settings) {
  fixedRoute_ = {.GatewayAddress = settings.gateway};
  config_ = {settings.address, settings.subnetMask, 1, &fixedRoute_};
  return TryControllers(LocateHandles(EFI_IP4_CONFIG_PROTOCOL::GUID), controller_,
                        [&](EFI_HANDLE) { return ReachServer(settings.dnsServer); });
}

EFI_STATUS UpdateLink::ReachServer(EFI_IPv4_ADDRESS dnsServer) {
  EFI_STATUS status = ResolveHost(dnsServer);
  for (int retry = 0; status == EFI_TIMEOUT && retry < RESOLVER_RETRIES; ++retry) status = ResolveHost(PUBLIC_RESOLVER);
  return IsError(status) ? status : ConnectHttp();
}

EFI_STATUS UpdateLink::ResolveHost(EFI_IPv4_ADDRESS dnsServer) {
  KoltDnsProtocol* dns = clients_->koltdns;
  const std::vector<EFI_HANDLE> handles = Controllers(dns, dns->DNSDeviceHandle);
  if (handles.empty()) {
    // With nothing to run on, the resolver is let go; the next connection opens it again.
    BootServices()->CloseProtocol(dns->ClientHandle, &KoltDnsProtocol::GUID, ImageHandle(), dns->ClientHandle);
    return EFI_NOT_FOUND;
  }
  if (controller_ >= handles.size()) return EFI_NOT_FOUND;
  clients_->settings->dnsStation = config_.StationAddress;
  clients_->settings->dnsServer = dnsServer;
  DnsRecord* record = nullptr;
  EFI_STATUS status = dns->DNSInit(dns, &record, config_.SubnetMask);
  if (!IsError(status)) status = dns->DNSConnect(dns, handles[controller_], Routing(), record);
  return IsError(status) ? status : dns->GetIPbyName(dns, record, HostName(usesUpdateHost_));
}

EFI_STATUS UpdateLink::ConnectHttp() {
  KoltHttpProtocol* http = clients_->kolthttp;
  const std::vector<EFI_HANDLE> handles = Controllers(http, http->DeviceHandle);
  if (controller_ >= handles.size()) return EFI_NOT_FOUND;
  // The next record displaces this one, even if it then cannot be made.
  http_ = nullptr;
  const EFI_STATUS status = http->HTTPInit(http, &http_, config_.StationAddress, config_.SubnetMask);
  if (IsError(status)) return status;
  http->HTTPptr = clients_->koltdownload->HTTPptr = http_;
  return http->HTTPConnect(http, handles[controller_], Routing(), http_);
}

void UpdateLink::ShutDown() {
  if (!clients_) return;
  if (HttpRecord* http = std::exchange(http_, nullptr)) {
    clients_->kolthttp->Disconnect(clients_->kolthttp, http);
    http->zipRom = {};
    http->rom = {};
  }
  if (type_ == ConnectionType::Dhcp) clients_->koltcable->Stop(clients_->koltcable);
  if (type_ == ConnectionType::Pppoe) clients_->koltpppoe->Stop(clients_->koltpppoe, std::exchange(session_, nullptr));
  leasedRoutes_.reset();
  config_ = {};
  connected_ = false;
  clients_ = nullptr;
}

const IndexEntry* UpdateLink::FetchIndex() {
  const char* folder = usesUpdateHost_ ? UPDATE_INDEX_FOLDER : DOWNLOAD_INDEX_FOLDER;
  const std::string path = std::string(INDEX_ROOT) + folder + INDEX_MODEL + ".idx";
  KoltHttpProtocol* http = clients_->kolthttp;
  return IsError(http->GET_Idx(http, http_, HostName(usesUpdateHost_), path.c_str())) ? nullptr
                                                                                      : &http_->index.entries[0];
}

EFI_STATUS UpdateLink::Download(const IndexEntry& entry, ByteSpan& image) {
  std::string path = UnicodeToAsciiDup(entry.ROMPath + u'/' + entry.Name);
  std::ranges::replace(path, '\\', '/');
  KoltDownloadProtocol* download = clients_->koltdownload;
  uint8_t* data = nullptr;
  UINTN size = 0;
  const EFI_STATUS status = download->Download_File(download, HostName(usesUpdateHost_), path.c_str(), /*unzip=*/true,
                                                    /*copyToUsb=*/true, &data, &size);
  if (!IsError(status)) image = {data, size};
  return status;
}

std::optional<uint64_t> UpdateLink::DownloadPercent() const {
  KoltDownloadProtocol* download = clients_->koltdownload;
  uint64_t total = 0;
  uint64_t received = 0;
  if (download->GetDownloadProgress) download->GetDownloadProgress(download, &total, &received);
  return total != 0 ? std::optional(received * 100 / total) : std::nullopt;
}
