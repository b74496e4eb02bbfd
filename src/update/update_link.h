// The way to the update server: a link by DHCP, PPPoE or fixed addresses, the server's address, and a connection to it.
#pragma once

#include <optional>
#include <string>

#include "platform/pool.h"
#include "update/net/client_protocols.h"
#include "update/net/update_index.h"

enum class ConnectionType { Dhcp, Pppoe, FixedIp };

// What the user has entered.
struct LinkSettings {
  ~LinkSettings();

  std::u16string account;
  std::u16string password;
  EFI_IPv4_ADDRESS address = {};
  EFI_IPv4_ADDRESS subnetMask = {};
  EFI_IPv4_ADDRESS gateway = {};
  EFI_IPv4_ADDRESS dnsServer = {};
};

class UpdateLink {
 public:
  ~UpdateLink() { ShutDown(); }

  // With exactly two controllers, the second is tried after the first. A failure leaves nothing up.
  EFI_STATUS ConnectUpdateServer(ConnectionType type, const LinkSettings& settings);
  bool IsConnected() const { return connected_; }
  void ShutDown();

  // The entry with the highest version; null when the index cannot be had.
  const IndexEntry* FetchIndex();
  // Also copies the image to the USB drives. It lasts until the next download or ShutDown.
  EFI_STATUS Download(const IndexEntry& entry, ByteSpan& image);
  // Of the download in progress. May be called from a timer.
  std::optional<uint64_t> DownloadPercent() const;

 private:
  EFI_STATUS ConnectByDhcp();
  EFI_STATUS ConnectByPppoe(const LinkSettings& settings);
  EFI_STATUS ConnectByFixedIp(const LinkSettings& settings);
  EFI_STATUS StartSession(EFI_HANDLE controller, const PppoeConfig& config);
  EFI_STATUS ReachServer(EFI_IPv4_ADDRESS dnsServer);
  EFI_STATUS ResolveHost(EFI_IPv4_ADDRESS dnsServer);
  EFI_STATUS ConnectHttp();
  // PPPoE has no routes.
  const EFI_IP4_IPCONFIG_DATA* Routing() const { return type_ == ConnectionType::Pppoe ? nullptr : &config_; }

  const NetClients* clients_ = nullptr;
  ConnectionType type_ = ConnectionType::Dhcp;
  bool connected_ = false;
  bool usesUpdateHost_ = true;
  size_t controller_ = 0;  // counts in each client's list of handles
  EFI_IP4_IPCONFIG_DATA config_ = {};
  PoolPtr<EFI_IP4_ROUTE_TABLE> leasedRoutes_;
  EFI_IP4_ROUTE_TABLE fixedRoute_ = {};
  PPPOEService* session_ = nullptr;
  EFI_IPv4_ADDRESS sessionDnsServer_ = {};
  HttpRecord* http_ = nullptr;
};
