#include "engine/forms/hii_notifications.h"

#include <algorithm>
#include <functional>

#include "engine/forms/dynamic_pages.h"
#include "engine/forms/form_sets.h"
#include "engine/hii/hii_protocols.h"
#include "platform/firmware.h"

namespace {

struct Notification {
  EFI_HII_HANDLE handle;
  UINTN type;
  Ref<IfrBuffer> package;  // as it was then; none for a removal

  bool IsNew() const { return type == EFI_HII_DATABASE_NOTIFY_NEW_PACK; }
  bool IsRemoval() const { return type == EFI_HII_DATABASE_NOTIFY_REMOVE_PACK; }
};
using NotifyQueue = std::vector<Notification>;

// A driver may change the database from an event of its own, so the main flow touches this only at TPL_NOTIFY.
NotifyQueue hiiNotifyQueue;
std::vector<EFI_HANDLE> registrations;

EFI_STATUS EFIAPI OnHiiPackageNotify(uint8_t, const EFI_GUID*, const EFI_HII_PACKAGE_HEADER*, EFI_HII_HANDLE handle,
                                     UINTN type) {
  Notification entry = {handle, type};
  if (!entry.IsRemoval()) entry.package = ExportFormsPackage(handle);
  const ScopedTpl exclusive(TPL_NOTIFY);
  hiiNotifyQueue.push_back(std::move(entry));
  return EFI_SUCCESS;
}

// Appends the net change of one package list, whose entries are `history`.
void AppendNetChange(const NotifyQueue& history, NotifyQueue& pruned) {
  const Notification& last = history.back();
  const auto firstNew = std::ranges::find_if(history, &Notification::IsNew);
  const auto firstRemoval = std::ranges::find_if(history, &Notification::IsRemoval);
  if (!FindFormSetByHandle(last.handle)) {
    // Only a new list makes itself known. Drivers often fill in their form right after publishing it.
    if (firstNew == history.end()) return;
    const auto newest = std::find_if_not(history.rbegin(), history.rend(), std::mem_fn(&Notification::IsRemoval));
    pruned.push_back({last.handle, firstNew->type, newest->package});
    return;
  }
  // A removal that follows the first NEW_PACK only undoes that one.
  if (firstRemoval < firstNew) pruned.push_back(*firstRemoval);
  if (!last.IsRemoval()) pruned.push_back(last);
}

}  // namespace

EFI_STATUS RegisterHiiNotifications() {
  for (const UINTN type :
       {EFI_HII_DATABASE_NOTIFY_NEW_PACK, EFI_HII_DATABASE_NOTIFY_REMOVE_PACK, EFI_HII_DATABASE_NOTIFY_ADD_PACK}) {
    EFI_HANDLE registration = nullptr;
    const EFI_STATUS status = Hii().database->RegisterPackageNotify(Hii().database, EFI_HII_PACKAGE_FORMS, nullptr,
                                                                    OnHiiPackageNotify, type, &registration);
    if (IsError(status)) return status;
    registrations.push_back(registration);
  }
  return EFI_SUCCESS;
}

void UnregisterHiiNotifications() {
  for (const EFI_HANDLE registration : std::exchange(registrations, {})) {
    Hii().database->UnregisterPackageNotify(Hii().database, registration);
  }
  DiscardHiiNotifications();
}

bool HiiNotificationsPending() { return !hiiNotifyQueue.empty(); }

void ProcessHiiNotifications() {
  if (!HiiNotificationsPending()) return;
  const ScopedTpl exclusive(TPL_NOTIFY);
  NotifyQueue pruned;
  while (!hiiNotifyQueue.empty()) {
    const auto sameList = [handle = hiiNotifyQueue.front().handle](const auto& entry) {
      return entry.handle == handle;
    };
    NotifyQueue history;
    std::ranges::copy_if(hiiNotifyQueue, std::back_inserter(history), sameList);
    std::erase_if(hiiNotifyQueue, sameList);
    AppendNetChange(history, pruned);
  }
  hiiNotifyQueue = std::move(pruned);
}

void DrainHiiNotifications() {
  if (!HiiNotificationsPending()) return;
  NotifyQueue entries;
  {
    const ScopedTpl exclusive(TPL_NOTIFY);
    entries.swap(hiiNotifyQueue);
  }
  for (Notification& entry : entries) {
    if (entry.IsRemoval()) {
      UpdateDynamicPageCount(entry.handle);
    } else {
      AddDynamicPageSet(entry.handle, std::move(entry.package));
    }
  }
  LeaveRemovedPage();
}

void DiscardHiiNotifications() {
  const ScopedTpl exclusive(TPL_NOTIFY);
  hiiNotifyQueue = NotifyQueue();
}
