#include "board/tuning/tuning_estimate.h"

#include "engine/support/nvram.h"
#include "forms/setup.h"
#include "platform/firmware.h"
#include "platform/uefi/setup_services.h"
#include "platform/uefi/tuning_estimate.h"

namespace board {
namespace {

using namespace setup_forms;

constexpr uint8_t TUNER_MANUAL = 1;
constexpr int STOCK_RATIO = 36;

struct Tuning {
  uint8_t ratio;
  uint8_t baseClock;  // in MHz, and so in percent of the stock clock; the memory follows it
};

// Null outside setup.
uint8_t* FindSetup() {
  const auto* services = LocateProtocol<SetupServicesProtocol>();
  void* setup = nullptr;
  size_t size = 0;
  if (!services || IsError(services->FindVariable(u"Setup", &SetupVariableGuid, &setup, &size))) return nullptr;
  return size > SETUP_TUNING_COOLER ? static_cast<uint8_t*>(setup) : nullptr;
}

Tuning ChooseTuning(const uint8_t* setup) {
  const uint8_t cooler = setup[SETUP_TUNING_COOLER];
  const int headroom = cooler == COOLER_WATER ? 3 : cooler == COOLER_TOWER ? 2 : 1;
  const bool gaming = setup[SETUP_TUNING_SCENARIO] == SCENARIO_GAMING;
  return {static_cast<uint8_t>(STOCK_RATIO + headroom + gaming), static_cast<uint8_t>(gaming ? 103 : 101)};
}

uint8_t EFIAPI GetGain(TunedPart part) {
  const uint8_t* setup = FindSetup();
  if (!setup) return 0;
  const Tuning tuning = ChooseTuning(setup);
  return (part == TUNED_MEMORY ? tuning.baseClock : tuning.baseClock * tuning.ratio / STOCK_RATIO) - 100;
}

void EFIAPI Apply() {
  uint8_t* setup = FindSetup();
  if (!setup) return;
  const Tuning tuning = ChooseTuning(setup);
  setup[OVERCLOCK_TUNER_OFFSET] = TUNER_MANUAL;
  setup[CORE_RATIO_OFFSET] = tuning.ratio;
  setup[BCLK_OFFSET] = tuning.baseClock;
  setup[BCLK_OFFSET + 1] = 0;
}

TuningEstimateProtocol protocol = {GetGain, Apply};

}  // namespace

void InstallTuningEstimate() {
  EFI_HANDLE handle = nullptr;
  InstallProtocol(handle, &protocol);
}

}  // namespace board
