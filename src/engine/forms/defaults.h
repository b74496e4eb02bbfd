// Builds the standard and the manufacturing defaults: the stored values, overlaid by the questions' defaults, overlaid
// by the firmware's default images.
#pragma once

#include <functional>

#include "engine/setup_data/records.h"
#include "engine/variables/variable_cache.h"

inline constexpr EFI_GUID DefaultBootOrderGuid = Guid("45CF35F6-0D6E-4D04-856A-0370A5B16F53");
inline constexpr EFI_GUID DefaultDriverOrderGuid = Guid("DE788BED-B6E2-4290-BDC8-2ABB65D62178");
inline constexpr EFI_GUID DefaultLegacyDevOrderGuid = Guid("3C4EAD08-45AE-4315-8D15-A60EAA8CAF69");

// Builds both arrays, with the platform's default boot, driver and legacy orders, and remembers the language.
EFI_STATUS LoadDefaultOrders();
EFI_STATUS ApplyStdMfgDefaults();
// Writes the page's question defaults into both arrays, and into the cache too for the variables that `seedCache`
// picks.
void ApplyPageDefaults(const PageRecord& page, const std::function<bool(uint32_t variableIndex)>& seedCache = {});

// Restoring stores the language that was current when it was last remembered.
void RememberEntryLanguage();
EFI_STATUS RestoreEntryLanguage();

// Parses the forms, lets their drivers know, and loads the defaults and the cache.
EFI_STATUS PrepareSetupData();
