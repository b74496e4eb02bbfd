// The board's overclocking adviser. Both members go by the wizard's answers in the cached "Setup" variable.
#pragma once

#include <cstddef>

#include "platform/uefi/base.h"

constexpr size_t SETUP_TUNING_SCENARIO = 633;
constexpr size_t SETUP_TUNING_COOLER = 634;

enum TuningScenario : uint8_t { SCENARIO_NONE, SCENARIO_DAILY, SCENARIO_GAMING };
enum TuningCooler : uint8_t { COOLER_BOX, COOLER_TOWER, COOLER_WATER, COOLER_UNKNOWN };
enum TunedPart : uint8_t { TUNED_PROCESSOR, TUNED_MEMORY };

struct TuningEstimateProtocol {
  static constexpr EFI_GUID GUID = Guid("B4FE32E9-2810-41E0-B443-1DFDAB14E0F0");

  // In percent.
  uint8_t(EFIAPI* GetGain)(TunedPart part);
  // Changes the cached settings.
  void(EFIAPI* Apply)();
};
