// The client behind KoltPppoeProtocol. It brings a session up and keeps it alive, but carries no IP packets itself:
// it publishes KoltPppoeData for the platform's driver that does.
#pragma once

#include "update/net/client_protocols.h"
#include "update/net/mnp_channel.h"

EFI_STATUS EFIAPI PPPOEInit(KoltPppoeProtocol* self, EFI_HANDLE controller, PPPOEService** service,
                            const PppoeConfig* config);
EFI_STATUS EFIAPI PppoeDiscovery(KoltPppoeProtocol* self, PPPOEService* service);
EFI_STATUS EFIAPI PppoeSession(KoltPppoeProtocol* self, PPPOEService* service, EFI_IPv4_ADDRESS* address,
                               EFI_IPv4_ADDRESS* dnsServer);
EFI_STATUS EFIAPI PPPOE_Stop(KoltPppoeProtocol* self, PPPOEService* service);
