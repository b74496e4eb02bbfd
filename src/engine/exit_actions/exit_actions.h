// The actions on all settings at once: going back to the stored values, and loading defaults.
#pragma once

#include <optional>

#include "engine/variables/variable_cache.h"
#include "platform/uefi/setup_services.h"

inline constexpr EFI_GUID SetupDiscardSignalGuid = {
    0xAD138458, 0xC1BF, 0x4D2A, {0xA8, 0x06, 0x6D, 0xFD, 0xA0, 0x04, 0x02, 0x4F}};
inline constexpr EFI_GUID SetupDefaultsSignalGuid = {
    0x855FBEB3, 0x0535, 0x4A69, {0x9B, 0x6C, 0x2A, 0x90, 0xE5, 0x73, 0x97, 0x07}};

// The platform's question that neither defaults nor RETRIEVE may touch.
constexpr uint16_t UNTOUCHED_QUESTION_ID = 0x3812;

enum class Confirmation {
  PreviousValues,
  FailSafeDefaults,
  OptimizedDefaults,
  SaveValues,
  SaveAndExit,
  ExitWithoutSaving,
  SaveAndReset,
  ResetWithoutSaving,
  GeneralHelp,
  SaveUserDefaults,
};
MessageRecord GetConfirmationRecord(Confirmation confirmation);

// The number of the boot option that VARIABLE_BOOT_OVERRIDE names. It survives a reload of the cache.
extern std::optional<uint16_t> BootOverrideOption;
// Falls back to option 0 when that option is gone; false when there is then no override.
bool RefreshBootOverride();

// Both ask in a text box first when told to, and return its non-zero answer when the user declines.
enum class Ask { No, Yes };
EFI_STATUS DiscardChanges(Ask ask = Ask::No);
EFI_STATUS LoadDefaults(const ValueArray& defaults, const MessageRecord* confirmation = nullptr);
// The default of HOOK_LOAD_DEFAULTS.
EFI_STATUS LoadDefaultsHandler(const ValueArray* defaults, const MessageRecord* confirmation);
