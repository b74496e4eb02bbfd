// Timers, protocol notifications and announcements to other drivers.
#pragma once

#include "platform/uefi/boot_services.h"

// Creates a timer and starts it; `triggerTime` is in units of 100 ns. On failure the event is null.
EFI_STATUS CreateTimerEvent(EFI_EVENT* event, EFI_EVENT_NOTIFY notify, void* context, EFI_TIMER_DELAY type,
                            uint64_t triggerTime, EFI_TPL tpl = TPL_CALLBACK);
// Closes any event and clears the variable; does nothing when it is null.
void CloseTimerEvent(EFI_EVENT* event);

// A notify function that sets the byte (or bool) at `context` to 1.
void EFIAPI SetFlagNotify(EFI_EVENT event, void* context);

// Has `notify` run at TPL_CALLBACK whenever the protocol is installed, and once now for the instances already there.
// On failure the event is null.
EFI_STATUS CreateProtocolNotify(EFI_EVENT* event, const EFI_GUID& protocol, EFI_EVENT_NOTIFY notify, void* context,
                                void** registration);
// The same for later installations only.
EFI_STATUS WatchForProtocol(EFI_EVENT* event, const EFI_GUID& protocol, EFI_EVENT_NOTIFY notify);

// Installs the GUID and removes it at once, which runs every notification registered for it.
EFI_STATUS SignalProtocolGuid(const EFI_GUID& guid);
EFI_STATUS SignalEventGroup(const EFI_GUID& group);
