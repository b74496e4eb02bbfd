#include "pages/wizard/raid_controller.h"

#include <algorithm>

#include "engine/forms/form_sets.h"
#include "engine/hii/callback_context.h"
#include "engine/hii/hii_strings.h"
#include "engine/setup_data/setup_data.h"
#include "engine/support/device_paths.h"
#include "engine/support/print.h"
#include "pages/cached_settings.h"
#include "platform/firmware.h"
#include "platform/uefi/hii_config.h"
#include "platform/uefi/ifr.h"

namespace {

constexpr bool IsInSet(uint8_t set, size_t index) { return (set >> index & 1) != 0; }

EFI_HII_CONFIG_ACCESS_PROTOCOL* FindRaidConfigAccess() {
  for (const EFI_HANDLE handle : LocateHandles(EFI_HII_CONFIG_ACCESS_PROTOCOL::GUID)) {
    const auto* path = HandleProtocol<EFI_DEVICE_PATH_PROTOCOL>(handle);
    if (!path || path->Type != HARDWARE_DEVICE_PATH || path->SubType != HW_VENDOR_DP) continue;
    const auto* vendor = DevicePathNodeAs<VENDOR_DEVICE_PATH>(path);
    if (vendor && EFI_GUID(vendor->VendorGuid) == RaidDriverPathGuid) {
      return HandleProtocol<EFI_HII_CONFIG_ACCESS_PROTOCOL>(handle);
    }
  }
  return nullptr;
}

// One conversation with the driver, during which it may call the form browser back.
class RaidForm {
 public:
  explicit operator bool() const { return access_ && access_->Callback && hiiHandle_ && !StorageBytes().empty(); }

  // Any callback can move the cached varstore or take it away, so it is looked up for each use.
  RaidStorage& Storage() {
    const MutableByteSpan bytes = StorageBytes();
    return bytes.empty() ? noStorage_ : *reinterpret_cast<RaidStorage*>(bytes.data());
  }

  // The driver takes these as the links of its form.
  void Press(RaidQuestion question, size_t index = 0) {
    Call(EFI_BROWSER_ACTION_CHANGING, question, index, EFI_IFR_TYPE_REF, 0);
  }

  [[nodiscard]] bool Set(RaidQuestion question, size_t index, uint8_t value) {
    return Call(EFI_BROWSER_ACTION_CHANGING, question, index, EFI_IFR_TYPE_NUM_SIZE_8, value) &&
           Call(EFI_BROWSER_ACTION_CHANGED, question, index, EFI_IFR_TYPE_NUM_SIZE_8, value);
  }

  // The disks of the set, but for those on a port that the wizard does not know.
  std::vector<RaidDisk> ReadDisks(RaidQuestion show, uint8_t set) {
    std::vector<RaidDisk> disks;
    for (size_t index = 0; index < RAID_DISKS; ++index) {
      if (!IsInSet(set, index)) continue;
      Press(show, index);
      const std::u16string port = Text(RAID_DISK_PORT);
      if (port != u"SATA" && port != u"PCIe") continue;
      disks.push_back(
          {index, port == u"SATA" ? RAID_PORT_SATA : RAID_PORT_PCIE,
           Format(u"%s %s\n%s, %s", Text(RAID_DISK_MODEL), Text(RAID_DISK_SERIAL), Text(RAID_DISK_SIZE), port)});
    }
    return disks;
  }

  std::vector<RaidVolume> ReadVolumes(uint8_t set) {
    std::vector<RaidVolume> volumes;
    for (size_t index = 0; index < RAID_VOLUMES; ++index) {
      if (!IsInSet(set, index)) continue;
      Press(RAID_SHOW_VOLUME, index);
      volumes.push_back({Text(RAID_VOLUME_NAME), Text(RAID_VOLUME_LEVEL), Text(RAID_VOLUME_SIZE),
                         Text(RAID_VOLUME_STATUS), ReadDisks(RAID_SHOW_MEMBER_DISK, Storage().volumeDisks)});
    }
    return volumes;
  }

 private:
  static MutableByteSpan StorageBytes() {
    return FindCachedSettings(RAID_STORAGE_NAME, sizeof(RaidStorage), RaidStorageGuid);
  }

  static EFI_HII_HANDLE FindHiiHandle() {
    size_t first = 0;
    return FindHiiHandleByClassGuid(first).value_or(nullptr);
  }

  std::u16string Text(RaidString id) const { return GetHiiString(hiiHandle_, id); }

  // False when the driver refuses. One that has nothing to do for an action calls it unsupported.
  bool Call(EFI_BROWSER_ACTION action, RaidQuestion question, size_t index, uint8_t type, uint8_t number) {
    EFI_IFR_TYPE_VALUE value = {};
    value.u8 = number;
    EFI_BROWSER_ACTION_REQUEST request = EFI_BROWSER_ACTION_REQUEST_NONE;
    const auto id = static_cast<EFI_QUESTION_ID>(question + index * RAID_QUESTION_STRIDE);
    const EFI_STATUS status = access_->Callback(access_, action, id, type, &value, &request);
    return !IsError(status) || status == EFI_UNSUPPORTED;
  }

  EFI_HII_CONFIG_ACCESS_PROTOCOL* access_ = FindRaidConfigAccess();
  EFI_HII_HANDLE hiiHandle_ = FindHiiHandle();
  RaidStorage noStorage_ = {};
  ScopedFlag inCall_{Browsing().inCallback};
  ScopedCallbackContext context_{hiiHandle_, FindVariableIndex(RAID_STORAGE_NAME, RaidStorageGuid).value_or(0)};
};

bool ChooseLevel(RaidForm& form, RaidLevel level) {
  if (level == RAID_0) {
    form.Storage().stripeSize = RAID_STRIPE_SIZE;
    return form.Set(RAID_SET_STRIPE_SIZE, 0, RAID_STRIPE_SIZE);
  }
  form.Storage().level = level;
  return form.Set(RAID_SET_LEVEL, 0, level);
}

bool ChooseDisks(RaidForm& form, std::span<const RaidDisk> disks) {
  const uint8_t candidates = form.Storage().candidateDisks;
  // A disk that an earlier attempt left selected must not join.
  std::ranges::fill(form.Storage().diskSelection, 0);
  return std::ranges::all_of(disks, [&](const RaidDisk& disk) {
    if (!IsInSet(candidates, disk.index)) return false;
    form.Storage().diskSelection[disk.index] = RAID_DISK_SELECTED;
    return form.Set(RAID_SELECT_DISK, disk.index, RAID_DISK_SELECTED);
  });
}

// The driver's form would keep these for the next attempt, and a save would store them as if a volume had been made.
void ForgetChoices(RaidForm& form, const RaidStorage& before) {
  RaidStorage& storage = form.Storage();
  storage.level = before.level;
  storage.stripeSize = before.stripeSize;
  std::ranges::copy(before.diskSelection, storage.diskSelection);
}

}  // namespace

bool IsRaidDriverPresent() { return FindRaidConfigAccess() != nullptr; }

std::vector<RaidDisk> ListFreeRaidDisks(RaidPort port) {
  RaidForm form;
  if (!form) return {};
  std::vector<RaidDisk> disks = form.ReadDisks(RAID_SHOW_FREE_DISK, form.Storage().availableDisks);
  std::erase_if(disks, [port](const RaidDisk& disk) { return disk.port != port; });
  return disks;
}

std::vector<RaidVolume> ListRaidVolumes() {
  RaidForm form;
  return form ? form.ReadVolumes(form.Storage().volumes) : std::vector<RaidVolume>();
}

std::optional<RaidVolume> CreateRaidVolume(RaidLevel level, std::span<const RaidDisk> disks) {
  RaidForm form;
  if (!form) return std::nullopt;
  const RaidStorage before = form.Storage();
  form.Press(RAID_BEGIN_VOLUME);
  if (ChooseLevel(form, level) && ChooseDisks(form, disks)) {
    form.Press(RAID_CREATE_VOLUME);
    std::vector<RaidVolume> added = form.ReadVolumes(form.Storage().volumes & ~before.volumes);
    if (!added.empty()) return std::move(added.front());
  }
  ForgetChoices(form, before);
  return std::nullopt;
}
