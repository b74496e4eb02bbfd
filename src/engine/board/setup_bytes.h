// The bytes of the "Setup" variable that the board's hook handlers go by.
#pragma once

#include "engine/support/nvram.h"

constexpr size_t SETUP_CSM_CHOICE = 617;
constexpr size_t SETUP_CSM_STATE = 618;  // The choice, with Auto decided.
constexpr size_t SETUP_OPTION_ROM_POLICIES = 624;
constexpr size_t SETUP_PUBLISH_RSDP = 635;

constexpr uint8_t CSM_AUTO = 0;
constexpr uint8_t CSM_ENABLED = 1;
constexpr uint8_t CSM_DISABLED = 2;

inline std::optional<uint8_t> ReadStoredSetupByte(size_t offset) {
  const PoolBuffer setup = GetVariableAlloc(u"Setup", SetupVariableGuid);
  if (offset >= setup.size()) return std::nullopt;
  return setup[offset];
}
