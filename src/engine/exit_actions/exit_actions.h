// The actions on all settings at once: going back to the stored values, and loading defaults.
#pragma once

#include "engine/variables/variable_cache.h"
#include "platform/uefi/setup_services.h"

inline constexpr EFI_GUID SetupDiscardSignalGuid = Guid("AD138458-C1BF-4D2A-A806-6DFDA004024F");
inline constexpr EFI_GUID SetupDefaultsSignalGuid = Guid("855FBEB3-0535-4A69-9B6C-2A90E5739707");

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

// Whether a driver's new LegacyDevOrder is taken: a legacy group must be selected or, while none is, option 0 must
// exist.
bool HasBootOverride();

// Both ask in a text box first when told to, and return its non-zero answer when the user declines.
enum class Ask { No, Yes };
EFI_STATUS DiscardChanges(Ask ask = Ask::No);
EFI_STATUS LoadDefaults(const ValueArray& defaults, const MessageRecord* confirmation = nullptr);
// The default of HOOK_LOAD_DEFAULTS.
EFI_STATUS LoadDefaultsHandler(const ValueArray* defaults, const MessageRecord* confirmation);
