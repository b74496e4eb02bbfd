#include "update/net/net_support.h"

#include <utility>

#include "engine/support/print.h"
#include "platform/firmware.h"

uint32_t NetRandom32() {
  EFI_TIME time = {};
  RuntimeServices()->GetTime(&time, nullptr);
  const uint32_t clock = ((time.Day | ~uint32_t{time.Hour} << 8) << 8 | time.Minute) << 8 | time.Second;
  return clock ^ time.Year << 7 ^ time.Nanosecond;
}

std::u16string Ipv4ToText(EFI_IPv4_ADDRESS address) {
  return Format(u"%d.%d.%d.%d", address.Addr[0], address.Addr[1], address.Addr[2], address.Addr[3]);
}

EFI_STATUS ServiceChildBase::Open(EFI_HANDLE controller, const EFI_GUID& binding, const EFI_GUID& protocol) {
  Close();
  binding_ = HandleProtocol<EFI_SERVICE_BINDING_PROTOCOL>(controller, binding);
  if (!binding_) return EFI_UNSUPPORTED;
  EFI_HANDLE child = nullptr;
  if (const EFI_STATUS status = binding_->CreateChild(binding_, &child); IsError(status)) return status;
  if (!child) return EFI_LOAD_ERROR;

  void* interface = nullptr;
  const EFI_STATUS status =
      BootServices()->OpenProtocol(child, &protocol, &interface, ImageHandle(), child, EFI_OPEN_PROTOCOL_BY_DRIVER);
  if (IsError(status) || !interface) {
    binding_->DestroyChild(binding_, child);
    return IsError(status) ? status : EFI_LOAD_ERROR;
  }
  interface_ = interface;
  child_ = child;
  protocol_ = protocol;
  return EFI_SUCCESS;
}

EFI_STATUS ServiceChildBase::Close() {
  if (!std::exchange(interface_, nullptr)) return EFI_SUCCESS;
  const EFI_STATUS closed = BootServices()->CloseProtocol(child_, &protocol_, ImageHandle(), child_);
  const EFI_STATUS destroyed = binding_->DestroyChild(binding_, child_);
  return LogFailure("Close Network Instance Fail = %r\n", IsError(closed) ? closed : destroyed);
}

EFI_STATUS FlagEvent::Create() {
  CloseTimerEvent(&event_);
  return BootServices()->CreateEvent(EVT_NOTIFY_SIGNAL, TPL_CALLBACK, SetFlagNotify, const_cast<bool*>(&set_), &event_);
}

EFI_STATUS FlagEvent::SetAfter(unsigned seconds) {
  CloseTimerEvent(&event_);
  set_ = false;
  return CreateTimerEvent(&event_, SetFlagNotify, const_cast<bool*>(&set_), TimerRelative,
                          seconds * TIMER_UNITS_PER_SECOND);
}

EFI_STATUS PollUntil(const std::function<bool()>& done, const std::function<void()>& poll, unsigned seconds) {
  if (done()) return EFI_SUCCESS;
  FlagEvent limit;
  if (const EFI_STATUS status = limit.SetAfter(seconds); IsError(status)) return status;
  while (!done()) {
    if (limit.IsSet()) return EFI_TIMEOUT;
    poll();
  }
  return EFI_SUCCESS;
}

EFI_STATUS LogFailure(std::string_view format, EFI_STATUS status) {
  if (IsError(status)) DebugPrint(format, status);
  return status;
}
