#include "engine/support/events.h"

#include "platform/firmware.h"

namespace {

void EFIAPI IgnoreNotify(EFI_EVENT, void*) {}

}  // namespace

EFI_STATUS CreateTimerEvent(EFI_EVENT* event, EFI_EVENT_NOTIFY notify, void* context, EFI_TIMER_DELAY type,
                            uint64_t triggerTime, EFI_TPL tpl) {
  *event = nullptr;
  EFI_STATUS status =
      BootServices()->CreateEvent(EVT_TIMER | (notify ? EVT_NOTIFY_SIGNAL : 0), tpl, notify, context, event);
  if (IsError(status)) return status;
  status = BootServices()->SetTimer(*event, type, triggerTime);
  if (IsError(status)) CloseTimerEvent(event);
  return status;
}

void CloseTimerEvent(EFI_EVENT* event) {
  if (*event) BootServices()->CloseEvent(*event);
  *event = nullptr;
}

void EFIAPI SetFlagNotify(EFI_EVENT, void* context) {
  if (context) *static_cast<volatile uint8_t*>(context) = 1;
}

EFI_STATUS CreateProtocolNotify(EFI_EVENT* event, const EFI_GUID& protocol, EFI_EVENT_NOTIFY notify, void* context,
                                void** registration) {
  *event = nullptr;
  EFI_STATUS status = BootServices()->CreateEvent(EVT_NOTIFY_SIGNAL, TPL_CALLBACK, notify, context, event);
  if (!IsError(status)) status = BootServices()->RegisterProtocolNotify(&protocol, *event, registration);
  if (!IsError(status)) return BootServices()->SignalEvent(*event);
  CloseTimerEvent(event);
  return status;
}

EFI_STATUS WatchForProtocol(EFI_EVENT* event, const EFI_GUID& protocol, EFI_EVENT_NOTIFY notify) {
  *event = nullptr;
  void* registration = nullptr;
  EFI_STATUS status = BootServices()->CreateEvent(EVT_NOTIFY_SIGNAL, TPL_CALLBACK, notify, nullptr, event);
  if (!IsError(status)) status = BootServices()->RegisterProtocolNotify(&protocol, *event, &registration);
  if (IsError(status)) CloseTimerEvent(event);
  return status;
}

EFI_STATUS SignalProtocolGuid(const EFI_GUID& guid) {
  EFI_HANDLE handle = nullptr;
  if (!IsError(InstallProtocol<void>(handle, nullptr, guid))) UninstallProtocol<void>(handle, nullptr, guid);
  return EFI_SUCCESS;
}

EFI_STATUS SignalEventGroup(const EFI_GUID& group) {
  EFI_EVENT event = nullptr;
  const EFI_STATUS status =
      BootServices()->CreateEventEx(EVT_NOTIFY_SIGNAL, TPL_CALLBACK, IgnoreNotify, nullptr, &group, &event);
  if (IsError(status)) return status;
  BootServices()->SignalEvent(event);
  return BootServices()->CloseEvent(event);
}
