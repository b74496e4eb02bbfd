#include "post/boot/legacy_boot.h"

#include <algorithm>

#include "engine/support/nvram.h"
#include "post/boot/legacy_bios.h"
#include "post/boot/legacy_groups.h"

namespace {

constexpr uint16_t FIRST_PRIORITY = 0;

void ClearPriorities(const BbsInfo& info) {
  for (BBS_TABLE& entry : info.table) {
    if (entry.BootPriority < BBS_LOWEST_PRIORITY) entry.BootPriority = BBS_DO_NOT_BOOT;
  }
}

// The option's disabled devices go last; its enabled ones are numbered where `mayRank` allows.
void AssignGroupPriorities(const BbsInfo& info, uint16_t number, uint16_t& next, bool (*mayRank)(uint16_t priority)) {
  const BootOption* option = FindBootOption(number);
  const auto group = option ? GetStoredLegacyGroup(*option) : std::nullopt;
  if (!group) return;
  for (const LegacyDeviceRecord& device : option->devices) {
    BBS_TABLE* entry = info.Entry(device.bbsIndex);
    const bool enabled = std::ranges::find(group->entries, device.bbsIndex) != group->entries.end();
    if (entry && !enabled && entry->BootPriority != FIRST_PRIORITY) entry->BootPriority = BBS_LOWEST_PRIORITY;
  }
  for (const uint16_t index : group->entries) {
    BBS_TABLE* entry = index <= BBS_INDEX_MASK ? info.Entry(index) : nullptr;
    if (entry && mayRank(entry->BootPriority)) entry->BootPriority = next++;
  }
}

}  // namespace

void SetLegacyBootPriorities(const BootOption& option, std::span<const uint16_t> order) {
  const BbsInfo info = GetBbsInfo();
  ClearPriorities(info);
  uint16_t next = FIRST_PRIORITY;
  for (const uint16_t number : order.empty() ? std::span(&option.number, 1) : order) {
    AssignGroupPriorities(info, number, next, [](uint16_t priority) {
      return priority != FIRST_PRIORITY && priority != BBS_LOWEST_PRIORITY;
    });
  }
}

EFI_STATUS PrepareLegacyDeviceBoot(const BootOption& option, size_t position) {
  const BbsInfo info = GetBbsInfo();
  BBS_TABLE* chosen = position < option.devices.size() ? info.Entry(option.devices[position].bbsIndex) : nullptr;
  if (!chosen) return EFI_NOT_FOUND;
  ClearPriorities(info);
  chosen->BootPriority = FIRST_PRIORITY;
  uint16_t next = FIRST_PRIORITY + 1;
  for (const uint16_t number : ReadBootOrder()) {
    AssignGroupPriorities(info, number, next, [](uint16_t priority) { return priority == BBS_DO_NOT_BOOT; });
  }
  return EFI_SUCCESS;
}

EFI_STATUS LegacyBoot(const EFI_DEVICE_PATH_PROTOCOL* path) {
  EFI_LEGACY_BIOS_PROTOCOL* bios = LocateLegacyBios();
  return bios ? bios->LegacyBoot(bios, path, 0, nullptr) : EFI_NOT_FOUND;
}

EFI_STATUS LegacyBootCurrentOption() {
  const auto current = ReadNvramValue<uint16_t>(u"BootCurrent", EFI_GLOBAL_VARIABLE);
  const BootOption* option = current ? FindBootOption(*current) : nullptr;
  EFI_STATUS status = EFI_NOT_FOUND;
  for (size_t device = 1; option && device < option->devices.size(); ++device) status = LegacyBoot(option->Path());
  return status;
}
