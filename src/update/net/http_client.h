// The client behind KoltHttpProtocol and KoltDownloadProtocol.
#pragma once

#include "update/net/client_protocols.h"
#include "update/net/download_check.h"
#include "update/net/tcp_channel.h"
#include "update/net/update_archive.h"
#include "update/net/update_index.h"

struct HttpRecord {
  HttpRecord(EFI_IPv4_ADDRESS station, EFI_IPv4_ADDRESS subnetMask) : channel(station, subnetMask) {}

  Tcp4pack channel;
  UpdateIndex index;  // From the last GET_Idx that succeeded.
  PoolBuffer zipRom;  // The last download, as received.
  ArchiveEntry rom;   // And unzipped.
};

EFI_STATUS EFIAPI StrToIpv4(const char16_t* text, EFI_IPv4_ADDRESS* address);
EFI_STATUS EFIAPI HTTPInit(KoltHttpProtocol* self, HttpRecord** http, EFI_IPv4_ADDRESS station,
                           EFI_IPv4_ADDRESS subnetMask);
EFI_STATUS EFIAPI HTTPConnect(KoltHttpProtocol* self, EFI_HANDLE device, const EFI_IP4_IPCONFIG_DATA* config,
                              HttpRecord* http);
EFI_STATUS EFIAPI GET_Idx(KoltHttpProtocol* self, HttpRecord* http, const char* host, const char* path);
EFI_STATUS EFIAPI HttpDisconnect(KoltHttpProtocol* self, HttpRecord* http);
// KoltDownloadProtocol::Download_File, with the check that an unzipped image must pass.
EFI_STATUS DownloadFile(KoltDownloadProtocol* self, const DownloadCheck& check, const char* host, const char* path,
                        BOOLEAN unzip, BOOLEAN copyToUsb, uint8_t** image, UINTN* size);
EFI_STATUS EFIAPI GetDownloadProgress(KoltDownloadProtocol* self, uint64_t* total, uint64_t* received);
