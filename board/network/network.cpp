#include "board/network/network.h"

#include "board/network/pppoe_shim.h"
#include "platform/firmware.h"
#include "platform/uefi/ip4.h"
#include "platform/uefi/managed_network.h"

namespace board {
namespace {

EFI_STATUS EFIAPI Start(EFI_IP4_CONFIG_PROTOCOL*, EFI_EVENT, EFI_EVENT) { return EFI_UNSUPPORTED; }
EFI_STATUS EFIAPI Stop(EFI_IP4_CONFIG_PROTOCOL*) { return EFI_NOT_STARTED; }
EFI_STATUS EFIAPI GetData(EFI_IP4_CONFIG_PROTOCOL*, UINTN*, EFI_IP4_IPCONFIG_DATA*) { return EFI_NOT_STARTED; }

// The driver counts the controllers by this protocol and never calls it.
EFI_IP4_CONFIG_PROTOCOL ip4ConfigMarker = {Start, Stop, GetData};

}  // namespace

void InstallNetwork() {
  for (EFI_HANDLE controller : LocateHandles(EFI_MANAGED_NETWORK_PROTOCOL::SERVICE_BINDING_GUID)) {
    InstallProtocol(controller, &ip4ConfigMarker);
    if (auto* nic = HandleProtocol<EFI_SIMPLE_NETWORK_PROTOCOL>(controller)) InsertPppoeShim(*nic);
  }
}

}  // namespace board
