#include "engine/support/hii_languages.h"

#include <algorithm>
#include <atomic>

#include "engine/support/hii_strings.h"
#include "engine/support/strings.h"
#include "platform/firmware.h"

namespace {

constexpr char LANGUAGE_SEPARATOR = ';';
// Far more than a machine has; past them the kept answers start again, so that no caller can make them grow for ever.
constexpr size_t MAX_KEPT_LISTS = 64;
constexpr size_t MAX_KEPT_CHOICES = 32;

constexpr UINTN STRING_PACKAGE_CHANGES[] = {EFI_HII_DATABASE_NOTIFY_NEW_PACK, EFI_HII_DATABASE_NOTIFY_ADD_PACK,
                                            EFI_HII_DATABASE_NOTIFY_REMOVE_PACK};

struct KeptList {
  EFI_HII_HANDLE handle;
  std::optional<PackageLanguages> languages;
};

struct Watch {
  EFI_HII_DATABASE_PROTOCOL* database = nullptr;
  std::vector<EFI_HANDLE> registrations;
  // Counted from inside another driver's call, at whatever TPL it runs, so the count is all that the report touches.
  std::atomic<uint32_t> changes = 0;
  uint32_t changesSeen = 0;
  std::vector<KeptList> lists;
  std::atomic<bool> inUse = false;
};
Watch watch;

EFI_STATUS EFIAPI OnStringPackageChange(uint8_t, const EFI_GUID*, const EFI_HII_PACKAGE_HEADER*, EFI_HII_HANDLE,
                                        UINTN) {
  watch.changes.fetch_add(1, std::memory_order_relaxed);
  return EFI_SUCCESS;
}

void ForgetAll() {
  watch.lists.clear();
  watch.changesSeen = watch.changes.load(std::memory_order_relaxed);
}

}  // namespace

PackageLanguages::PackageLanguages(std::string list) : list_(std::move(list)) {
  for (const std::string_view code : SplitList(list_, LANGUAGE_SEPARATOR)) codes_.emplace_back(code);
}

const std::string* PackageLanguages::Best(std::initializer_list<std::string_view> candidates) {
  const auto same = [&](const Choice& choice) { return std::ranges::equal(choice.candidates, candidates); };
  auto kept = std::ranges::find_if(choices_, same);
  if (kept == choices_.end()) {
    if (choices_.size() >= MAX_KEPT_CHOICES) choices_.clear();
    choices_.push_back({{candidates.begin(), candidates.end()}, LibGetBestLanguage(list_, candidates)});
    kept = choices_.end() - 1;
  }
  return kept->best ? &*kept->best : nullptr;
}

EFI_STATUS WatchStringPackages() {
  if (!watch.registrations.empty()) return EFI_SUCCESS;
  watch.database = LocateProtocol<EFI_HII_DATABASE_PROTOCOL>();
  if (!watch.database) return EFI_NOT_FOUND;
  for (const UINTN change : STRING_PACKAGE_CHANGES) {
    EFI_HANDLE registration = nullptr;
    const EFI_STATUS status = watch.database->RegisterPackageNotify(watch.database, EFI_HII_PACKAGE_STRINGS, nullptr,
                                                                    OnStringPackageChange, change, &registration);
    if (IsError(status)) {
      // A change that goes unreported would leave a kept answer wrong.
      StopWatchingStringPackages();
      return status;
    }
    watch.registrations.push_back(registration);
  }
  ForgetAll();
  return EFI_SUCCESS;
}

void StopWatchingStringPackages() {
  for (const EFI_HANDLE registration : std::exchange(watch.registrations, {})) {
    watch.database->UnregisterPackageNotify(watch.database, registration);
  }
  ForgetAll();
}

PackageLanguagesOf::PackageLanguagesOf(EFI_HII_HANDLE handle) {
  if (watch.registrations.empty() || watch.inUse.exchange(true)) {
    if (std::optional<std::string> list = ReadSupportedLanguages(handle)) languages_ = &own_.emplace(std::move(*list));
    return;
  }
  holdsKept_ = true;
  const bool changed = watch.changes.load(std::memory_order_relaxed) != watch.changesSeen;
  if (changed || watch.lists.size() >= MAX_KEPT_LISTS) ForgetAll();
  auto kept = std::ranges::find(watch.lists, handle, &KeptList::handle);
  if (kept == watch.lists.end()) {
    // The count was taken before: a change reported while the list is read drops it at the next use.
    kept = watch.lists.insert(watch.lists.end(), {handle});
    if (std::optional<std::string> list = ReadSupportedLanguages(handle)) kept->languages.emplace(std::move(*list));
  }
  if (kept->languages) languages_ = &*kept->languages;
}

PackageLanguagesOf::~PackageLanguagesOf() {
  if (holdsKept_) watch.inUse = false;
}
