// The LegacyDevOrder variable: groups of BBS table indexes, one group per legacy boot option.
#pragma once

#include <optional>
#include <vector>

#include "platform/byte_writer.h"
#include "platform/pool.h"
#include "platform/uefi/base.h"

inline constexpr EFI_GUID LegacyDevOrderGuid = Guid("A56074DB-65FE-45F7-BD21-2D2BDD8E9652");
inline constexpr EFI_GUID DisabledDevsGuid = Guid("B4909CF3-7B93-4751-9BD8-5BA8220B9BB2");
inline constexpr EFI_GUID BootOrderChangeSignalGuid = Guid("1B6BC809-C986-4937-934F-1EA58622FE50");

// A disabled device keeps its BBS index in the entry's low byte.
inline constexpr uint16_t BBS_DISABLED_DEVICE = 0xFF00;
inline constexpr uint16_t BBS_INDEX_MASK = 0x00FF;

struct LegacyDevOrderGroup {
  size_t offset = 0;  // in the variable
  uint32_t deviceType = 0;
  std::vector<uint16_t> entries;

  // The entries follow the type and a 16-bit length.
  size_t EntriesOffset() const { return offset + sizeof(deviceType) + sizeof(uint16_t); }
};

struct LegacyDevOrder {
  std::vector<LegacyDevOrderGroup> groups;
  bool complete = false;  // false when a malformed group follows these
};
LegacyDevOrder ParseLegacyDevOrder(ByteSpan order);
void WriteLegacyGroup(ByteWriter& writer, const LegacyDevOrderGroup& group);

// Each disabled device of a cached order becomes the disabled marker. False, with nothing changed, when the groups
// do not fill the value exactly.
bool MarkDisabledLegacyDevices(MutableByteSpan order);

// The platform's default order with its groups in the sequence of the current order; the current order when they do
// not correspond; empty when there is no legacy BIOS, no current order of that size, or either is malformed.
PoolBuffer MatchLegacyDefaultOrder(ByteSpan defaultOrder);

// Writes LegacyDevOrder and DisabledDevs from the cached order, with the groups in BootOrder's sequence. `cached`
// and the options' group offsets follow the new sequence.
EFI_STATUS SaveLegacyOrders(PoolBuffer& cached);
