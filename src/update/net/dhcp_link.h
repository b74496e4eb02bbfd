// The client behind KoltCableProtocol: one DHCP exchange, of which only the lease is kept.
#pragma once

#include "update/net/client_protocols.h"

EFI_STATUS EFIAPI Cable_Init(KoltCableProtocol* self, EFI_HANDLE controller, EFI_IP4_IPCONFIG_DATA* config);
EFI_STATUS EFIAPI Cable_Stop(KoltCableProtocol* self);
