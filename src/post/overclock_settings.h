// The variable in which the board keeps its overclocking settings.
#pragma once

#include "platform/uefi/base.h"

constexpr char16_t OVERCLOCK_SETTINGS_NAME[] = u"VARSTORE_OCMR_SETTINGS_NAME";
constexpr EFI_GUID OcSettingsVariableGuid = Guid("C05FBA7D-7A92-49E0-BCEE-233B14DCA803");
constexpr size_t OVERCLOCK_SETTINGS_SIZE = 6734;

// The offsets of its bytes.
constexpr size_t OVERCLOCK_AUTO_TUNING = 101;
constexpr size_t OVERCLOCK_POWER_SAVING = 107;
