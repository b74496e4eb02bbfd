// Task priority levels, events and timers.
#pragma once

#include <cstdint>

#include "platform/uefi/system_table.h"

namespace sandbox {

void InitEvents(EFI_BOOT_SERVICES& services);

bool AtRaisedTpl();
size_t OpenEventCount();
bool IsOpenEvent(EFI_EVENT event);
EFI_STATUS SignalEvent(EFI_EVENT event);
void SignalGroup(const EFI_GUID& group);

// An event for a device's WaitFor member: it is signalled whenever it is checked while the device has something.
EFI_EVENT CreateInputEvent(bool (*hasInput)());

uint64_t NextTimerDue();  // The greatest value when no timer is set.
void FireDueTimers();

// Holds notifications back until the end of a service that may signal several.
class NotificationLock {
 public:
  NotificationLock();
  NotificationLock(const NotificationLock&) = delete;
  ~NotificationLock();

 private:
  EFI_TPL previous_;
};

}  // namespace sandbox
