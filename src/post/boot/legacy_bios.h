// The platform's legacy BIOS and its table of boot devices. Without one, all of this comes back empty.
#pragma once

#include <optional>
#include <span>
#include <string>

#include "platform/uefi/device_path.h"
#include "platform/uefi/legacy_bios.h"

// Null when there is none, in which case the next call looks again.
EFI_LEGACY_BIOS_PROTOCOL* LocateLegacyBios();

struct BbsInfo {
  std::span<BBS_TABLE> table;  // the legacy BIOS's own: it boots by the priorities written here
  std::span<const HDD_INFO> channels;

  // Null for an index beyond the table, as a stale LegacyDevOrder may hold.
  BBS_TABLE* Entry(size_t index) const { return index < table.size() ? &table[index] : nullptr; }
};
BbsInfo GetBbsInfo();

// The device path of the entry's handle, or null.
const EFI_DEVICE_PATH_PROTOCOL* GetBbsEntryPath(const BBS_TABLE& entry);
// The name that the device's option ROM left in low memory.
std::optional<std::u16string> GetBbsDescription(const BBS_TABLE& entry, size_t maxLength);
