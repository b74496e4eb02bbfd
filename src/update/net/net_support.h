// What the network clients share: instances of the platform's protocols, bounded waits and random numbers.
#pragma once

#include <functional>
#include <span>
#include <string>

#include "engine/support/events.h"
#include "platform/uefi/ip4.h"

// For ids and magic numbers that someone off the path must not guess: the platform's random number generator or the
// processor's where there is one, always mixed with the time-stamp counter and the time of day.
uint32_t NetRandom32();

std::u16string Ipv4ToText(EFI_IPv4_ADDRESS address);

// A child of a controller's service binding, with its protocol opened.
class ServiceChildBase {
 public:
  ServiceChildBase() = default;
  ServiceChildBase(const ServiceChildBase&) = delete;
  ServiceChildBase& operator=(const ServiceChildBase&) = delete;
  ~ServiceChildBase() { Close(); }

  // Destroying the child also ends its pending tokens. Does nothing when there is none.
  EFI_STATUS Close();
  explicit operator bool() const { return interface_ != nullptr; }

 protected:
  EFI_STATUS Open(EFI_HANDLE controller, const EFI_GUID& binding, const EFI_GUID& protocol);

  void* interface_ = nullptr;

 private:
  EFI_SERVICE_BINDING_PROTOCOL* binding_ = nullptr;
  EFI_HANDLE child_ = nullptr;
  EFI_GUID protocol_ = {};
};

template <typename Protocol>
class ServiceChild : public ServiceChildBase {
 public:
  EFI_STATUS Open(EFI_HANDLE controller) {
    return ServiceChildBase::Open(controller, Protocol::SERVICE_BINDING_GUID, Protocol::GUID);
  }
  Protocol* get() const { return static_cast<Protocol*>(interface_); }
  Protocol* operator->() const { return get(); }
};

// An event that sets a flag: a token's completion, or a time limit.
class FlagEvent {
 public:
  FlagEvent() = default;
  FlagEvent(const FlagEvent&) = delete;
  FlagEvent& operator=(const FlagEvent&) = delete;
  ~FlagEvent() { CloseTimerEvent(&event_); }

  EFI_STATUS Create();
  // Creates it as a timer that goes off once.
  EFI_STATUS SetAfter(unsigned seconds);

  // Clears the flag and gives the event, for a token that is about to be queued.
  EFI_EVENT Arm() {
    set_ = false;
    return event_;
  }
  bool IsSet() const { return set_; }

 private:
  EFI_EVENT event_ = nullptr;
  volatile bool set_ = false;
};

// While one lives, the user may end every wait on the network: once `cancelled` has said yes, each ends at once with
// EFI_ABORTED, until the scope ends. `cancelled` is asked about ten times a second, and only during a wait.
class CancellableNetWaits {
 public:
  explicit CancellableNetWaits(std::function<bool()> cancelled);
  CancellableNetWaits(const CancellableNetWaits&) = delete;
  CancellableNetWaits& operator=(const CancellableNetWaits&) = delete;
  ~CancellableNetWaits();

  bool WasCancelled() const { return wasCancelled_; }

 private:
  friend bool NetWaitCancelled();

  std::function<bool()> cancelled_;
  bool wasCancelled_ = false;
  volatile bool checkDue_ = true;
  EFI_EVENT tick_ = nullptr;
  CancellableNetWaits* outer_;  // The one that this one stands in for until it ends.
};

// For the loops that wait on the network.
bool NetWaitCancelled();

// The link beneath has gone, so every wait on the network ends at once with EFI_NO_MEDIA until a new link is made.
void ReportLinkLost();
void ClearLinkLost();

// Calls `poll` until `done` holds; EFI_TIMEOUT when that takes too long, EFI_ABORTED when the user ends the wait,
// EFI_NO_MEDIA when the link has gone.
EFI_STATUS PollUntil(const std::function<bool()>& done, const std::function<void()>& poll, unsigned seconds);

// Adds the routes that have a gateway to a UDP or TCP instance. No configuration means no routes.
template <typename Protocol>
EFI_STATUS AddGatewayRoutes(Protocol* instance, const EFI_IP4_IPCONFIG_DATA* config) {
  if (!config) return EFI_SUCCESS;
  for (EFI_IP4_ROUTE_TABLE route : std::span(config->RouteTable, config->RouteTableSize)) {
    if (route.GatewayAddress.IsZero()) continue;
    const EFI_STATUS status =
        instance->Routes(instance, false, &route.SubnetAddress, &route.SubnetMask, &route.GatewayAddress);
    if (IsError(status)) return status;
  }
  return EFI_SUCCESS;
}

// Logs a failure, whose status fills the format's one %r, and passes the status on.
EFI_STATUS LogFailure(std::string_view format, EFI_STATUS status);
