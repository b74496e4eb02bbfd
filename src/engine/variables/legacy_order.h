// The LegacyDevOrder variable: groups of BBS table indexes, one group per legacy boot option.
#pragma once

#include <optional>
#include <span>
#include <vector>

#include "platform/pool.h"
#include "platform/uefi/base.h"

inline constexpr EFI_GUID LegacyDevOrderGuid = {
    0xA56074DB, 0x65FE, 0x45F7, {0xBD, 0x21, 0x2D, 0x2B, 0xDD, 0x8E, 0x96, 0x52}};
inline constexpr EFI_GUID DisabledDevsGuid = {
    0xB4909CF3, 0x7B93, 0x4751, {0x9B, 0xD8, 0x5B, 0xA8, 0x22, 0x0B, 0x9B, 0xB2}};
inline constexpr EFI_GUID BootOrderChangeSignalGuid = {
    0x1B6BC809, 0xC986, 0x4937, {0x93, 0x4F, 0x1E, 0xA5, 0x86, 0x22, 0xFE, 0x50}};

// Each disabled device of a cached order becomes the disabled marker. False, with nothing changed, when the groups
// do not fill the value exactly.
bool MarkDisabledLegacyDevices(std::span<uint8_t> order);

// The platform's default order with its groups in the sequence of the current order; the current order when they do
// not correspond; empty when there is no legacy BIOS, no current order of that size, or either is malformed.
PoolBuffer MatchLegacyDefaultOrder(std::span<const uint8_t> defaultOrder);

// Writes LegacyDevOrder and DisabledDevs from the cached order, with the groups in BootOrder's sequence. `cached`
// and the options' group offsets follow the new sequence.
EFI_STATUS SaveLegacyOrders(PoolBuffer& cached);
