#include "update/net/dhcp_link.h"

#include <utility>

#include "engine/support/print.h"
#include "platform/firmware.h"
#include "platform/pool.h"
#include "platform/uefi/dhcp4.h"
#include "update/net/net_support.h"

namespace {

enum DhcpOption : uint8_t { SUBNET_MASK = 1, ROUTER = 3, NAME_SERVER = 6, PARAMETER_REQUEST_LIST = 55 };

struct ParameterRequest {
  EFI_DHCP4_PACKET_OPTION header = {PARAMETER_REQUEST_LIST, 3};
  uint8_t wanted[3] = {SUBNET_MASK, ROUTER, NAME_SERVER};
};

constexpr unsigned WAIT_SECONDS = 10;
constexpr UINTN STALL_MICROSECONDS = 500'000;
// For a real-time clock that stands still.
constexpr unsigned MAX_STALLS = 24;

uint8_t ClockSecond() {
  EFI_TIME time = {};
  RuntimeServices()->GetTime(&time, nullptr);
  return time.Second;
}

EFI_STATUS AwaitCompletion(const FlagEvent& done) {
  uint8_t second = ClockSecond();
  for (unsigned stalls = 0, seconds = 0; !done.IsSet(); ++stalls) {
    const uint8_t now = ClockSecond();
    if (std::exchange(second, now) != now) ++seconds;
    if (seconds > WAIT_SECONDS || stalls == MAX_STALLS) return EFI_TIMEOUT;
    if (NetWaitCancelled()) return EFI_ABORTED;
    BootServices()->Stall(STALL_MICROSECONDS);
  }
  return EFI_SUCCESS;
}

EFI_STATUS RunExchange(EFI_DHCP4_PROTOCOL& dhcp, EFI_DHCP4_CONFIG_DATA config, FlagEvent& done) {
  ParameterRequest request;
  EFI_DHCP4_PACKET_OPTION* options[] = {&request.header};
  config.OptionCount = std::size(options);
  config.OptionList = options;
  EFI_STATUS status = LogFailure("Cable_Init DHCP configurature fail -%r!\n", dhcp.Configure(&dhcp, &config));
  if (!IsError(status)) status = LogFailure("Cable_Init create event fail -%r!\n", done.Create());
  if (!IsError(status)) status = LogFailure("Cable_Init start fail -%r!\n", dhcp.Start(&dhcp, done.Arm()));
  if (!IsError(status)) status = LogFailure("Cable_Init timeout fail -%r!\n", AwaitCompletion(done));
  return status;
}

EFI_STATUS ReadLease(EFI_DHCP4_PROTOCOL& dhcp, EFI_IP4_IPCONFIG_DATA& config) {
  EFI_DHCP4_MODE_DATA mode = {};
  if (const EFI_STATUS status = dhcp.GetModeData(&dhcp, &mode); IsError(status)) return status;
  // The exchange also counts as complete when it has given up.
  if (mode.State != Dhcp4Bound) return LogFailure("Cable_Init start fail -%r!\n", EFI_NO_MAPPING);
  auto* route = static_cast<EFI_IP4_ROUTE_TABLE*>(AllocateBootPool(sizeof(EFI_IP4_ROUTE_TABLE)));
  if (!route) return EFI_OUT_OF_RESOURCES;
  *route = {.GatewayAddress = mode.RouterAddress};
  config = {mode.ClientAddress, mode.SubnetMask, 1, route};
  DebugPrint("Cable_Init start success: %s, mask %s, router %s\n", Ipv4ToText(mode.ClientAddress),
             Ipv4ToText(mode.SubnetMask), Ipv4ToText(mode.RouterAddress));
  return EFI_SUCCESS;
}

}  // namespace

EFI_STATUS EFIAPI Cable_Init(KoltCableProtocol* self, EFI_HANDLE controller, EFI_IP4_IPCONFIG_DATA* config) {
  if (!self || !controller || !config) {
    DebugPrint("Cable_Init invalid parameters!\n");
    return EFI_INVALID_PARAMETER;
  }
  FlagEvent done;  // Outlives the child, which may signal it on the way out.
  ServiceChild<EFI_DHCP4_PROTOCOL> dhcp;
  EFI_DHCP4_MODE_DATA mode = {};
  EFI_STATUS status = LogFailure("Cable_Init create service child fail -%r!\n", dhcp.Open(controller));
  if (!IsError(status)) status = dhcp->GetModeData(dhcp.get(), &mode);
  if (IsError(status)) return status;

  if (mode.State == Dhcp4Bound) {
    DebugPrint("Cable_Init DHCP already complete!\n");
  } else {
    status = RunExchange(*dhcp.get(), mode.ConfigData, done);
  }
  return IsError(status) ? status : ReadLease(*dhcp.get(), *config);
}

// The child went with the exchange, and the lease is left to expire.
EFI_STATUS EFIAPI Cable_Stop(KoltCableProtocol*) { return EFI_SUCCESS; }
