// The five interfaces through which the update over the Internet reaches its network clients.
//
// The records that the Init members hand out belong to the clients. Each lasts until the next Init of its kind, which
// also closes what the old one had open. Handle arrays are pool blocks that the caller frees. Every wait is bounded.
#pragma once

#include "platform/uefi/ip4.h"

class DownloadCheck;
struct DnsRecord;
struct HttpRecord;
class PPPOEService;

constexpr size_t PPPOE_CREDENTIAL_LENGTH = 40;

// PPPOEInit takes a copy, so the caller can wipe its own at once.
struct PppoeConfig {
  char Login_Name[PPPOE_CREDENTIAL_LENGTH + 1] = {};
  char Login_Password[PPPOE_CREDENTIAL_LENGTH + 1] = {};
  // What IPCP asks for at first.
  EFI_IPv4_ADDRESS address = {};
  EFI_IPv4_ADDRESS primaryDns = {};
  EFI_IPv4_ADDRESS secondaryDns = {};
};

struct KoltCableProtocol {
  static constexpr EFI_GUID GUID = Guid("AD5308BB-8507-4A42-A917-45370EDBCFFB");

  EFI_HANDLE ImageHandle;
  EFI_STATUS(EFIAPI* DeviceHandle)(KoltCableProtocol* self, UINTN* count, EFI_HANDLE** handles);
  // Gets a DHCP lease. Its route table is a pool block that the caller frees.
  EFI_STATUS(EFIAPI* Start)(KoltCableProtocol* self, EFI_HANDLE controller, EFI_IP4_IPCONFIG_DATA* config);
  EFI_STATUS(EFIAPI* Stop)(KoltCableProtocol* self);
};

struct KoltPppoeProtocol {
  static constexpr EFI_GUID GUID = Guid("22F737C9-F55B-4DAF-AC4E-D75EB60FE65A");

  EFI_HANDLE ImageHandle;
  EFI_HANDLE ClientHandle;
  EFI_STATUS(EFIAPI* DeviceHandle)(KoltPppoeProtocol* self, UINTN* count, EFI_HANDLE** handles);
  EFI_STATUS(EFIAPI* PPPOEInit)
  (KoltPppoeProtocol* self, EFI_HANDLE controller, PPPOEService** service, const PppoeConfig* config);
  EFI_STATUS(EFIAPI* Discovery)(KoltPppoeProtocol* self, PPPOEService* service);
  // EFI_INVALID_PARAMETER when the login is refused.
  EFI_STATUS(EFIAPI* Session)
  (KoltPppoeProtocol* self, PPPOEService* service, EFI_IPv4_ADDRESS* address, EFI_IPv4_ADDRESS* dnsServer);
  // Harmless for a service that is null or has been stopped.
  EFI_STATUS(EFIAPI* Stop)(KoltPppoeProtocol* self, PPPOEService* service);
};

struct KoltDnsProtocol {
  static constexpr EFI_GUID GUID = Guid("523E5D4F-0EEA-44E3-9513-D15B92D20F96");

  EFI_HANDLE ImageHandle;
  EFI_HANDLE ClientHandle;
  EFI_STATUS(EFIAPI* DNSDeviceHandle)(KoltDnsProtocol* self, UINTN* count, EFI_HANDLE** handles);
  // Takes its other addresses from NetClientSettings.
  EFI_STATUS(EFIAPI* DNSInit)(KoltDnsProtocol* self, DnsRecord** dns, EFI_IPv4_ADDRESS subnetMask);
  EFI_STATUS(EFIAPI* DNSConnect)
  (KoltDnsProtocol* self, EFI_HANDLE device, const EFI_IP4_IPCONFIG_DATA* config, DnsRecord* dns);
  // The answer becomes the server to which HTTPConnect connects.
  EFI_STATUS(EFIAPI* GetIPbyName)(KoltDnsProtocol* self, DnsRecord* dns, const char* host);
  EFI_STATUS(EFIAPI* GetIdxIPbyName)(KoltDnsProtocol* self, DnsRecord* dns);
};

struct KoltHttpProtocol {
  static constexpr EFI_GUID GUID = Guid("91B026B9-6411-4E82-8426-3AB17C27FC56");

  EFI_HANDLE ImageHandle;
  EFI_HANDLE ClientHandle;
  HttpRecord* HTTPptr;
  EFI_STATUS(EFIAPI* DeviceHandle)(KoltHttpProtocol* self, UINTN* count, EFI_HANDLE** handles);
  // Always succeeds, but writes only a valid address.
  EFI_STATUS(EFIAPI* StrToIpv4)(const char16_t* text, EFI_IPv4_ADDRESS* address);
  EFI_STATUS(EFIAPI* HTTPInit)
  (KoltHttpProtocol* self, HttpRecord** http, EFI_IPv4_ADDRESS station, EFI_IPv4_ADDRESS subnetMask);
  EFI_STATUS(EFIAPI* HTTPConnect)
  (KoltHttpProtocol* self, EFI_HANDLE device, const EFI_IP4_IPCONFIG_DATA* config, HttpRecord* http);
  // Leaves the parsed index in the record (update/net/http_client.h).
  EFI_STATUS(EFIAPI* GET_Idx)(KoltHttpProtocol* self, HttpRecord* http, const char* host, const char* path);
  void* Reserved;
  EFI_STATUS(EFIAPI* Disconnect)(KoltHttpProtocol* self, HttpRecord* http);
};

struct KoltDownloadProtocol {
  static constexpr EFI_GUID GUID = Guid("F43B7AC1-F230-4037-B208-095D64858CB6");

  HttpRecord* HTTPptr;
  // The unzipped image stays the record's, until the next download. One that fails the DownloadCheck is neither
  // handed out nor copied to the USB drives, and gives EFI_SECURITY_VIOLATION.
  EFI_STATUS(EFIAPI* Download_File)
  (KoltDownloadProtocol* self, const char* host, const char* path, BOOLEAN unzip, BOOLEAN copyToUsb, uint8_t** image,
   UINTN* size);
  // Both are 0 outside a transfer. May be called from a timer.
  EFI_STATUS(EFIAPI* GetDownloadProgress)(KoltDownloadProtocol* self, uint64_t* total, uint64_t* received);
};

// What the clients take from the one who installed them, as the interfaces cannot carry it.
struct NetClientSettings {
  const DownloadCheck* downloadCheck = nullptr;
  // Set before DNSInit.
  EFI_IPv4_ADDRESS dnsStation = {};
  EFI_IPv4_ADDRESS dnsServer = {};
};

struct NetClients {
  EFI_HANDLE handle;
  KoltCableProtocol* koltcable;
  KoltPppoeProtocol* koltpppoe;
  KoltDnsProtocol* koltdns;
  KoltHttpProtocol* kolthttp;
  KoltDownloadProtocol* koltdownload;
  NetClientSettings* settings;
};

// Installs the interfaces on a handle of their own and opens them. Later calls give the same ones, with this check.
const NetClients& InstallNetClientProtocols(const DownloadCheck& check);
