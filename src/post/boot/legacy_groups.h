// Ties each legacy boot option to its group of devices in LegacyDevOrder.
#pragma once

#include <optional>

#include "engine/variables/legacy_order.h"
#include "post/boot/boot_options.h"

// Rewrites LegacyDevOrder with its groups in BootOrder's sequence, gives the options their devices, and drops from
// BootOrder the legacy options that have no group. Does nothing without a legacy BIOS.
void BuildLegacyDevOrder();

// The option's group as the user is editing it, with the marker for a disabled device, and as NVRAM has it.
std::optional<LegacyDevOrderGroup> GetCachedLegacyGroup(const BootOption& option);
std::optional<LegacyDevOrderGroup> GetStoredLegacyGroup(const BootOption& option);

// The name of the group's first device; nothing when the option has no group.
std::optional<std::u16string> GetLegacyGroupDisplayName(const BootOption& option);

// The legacy option at that position among the boot options, or null.
BootOption* GetLegacyOption(size_t index);
// Chooses the group that the device-order page edits. An index past the last changes nothing.
void SelectLegacyGroup(uint16_t index);
BootOption* CurrentLegacyGroup();
