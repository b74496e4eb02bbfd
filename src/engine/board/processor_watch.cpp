#include "engine/board/processor_watch.h"

#include <algorithm>

#include "engine/setup_data/setup_data.h"
#include "engine/support/nvram.h"
#include "engine/variables/variable_store.h"
#include "platform/firmware.h"
#include "platform/hardware.h"

namespace {

constexpr uint32_t CPUID_EXTENDED_FEATURES = 0x80000001;
constexpr uint32_t SIGNATURE_MASK = 0x0FFF0F00;
constexpr uint32_t PACKAGE_TYPE_SHIFT = 28;
constexpr uint32_t DESKTOP_PACKAGE = 2;
constexpr auto PLATFORM_PROCESSOR_RESET = static_cast<EFI_RESET_TYPE>(0x80);

// A copy, because the variable cache is gone by the time setup resets.
PoolBuffer settingsAtEntry;

const ProcessorWatch* FindWatch() {
  const CpuidResult processor = Cpuid(CPUID_EXTENDED_FEATURES);
  if (processor.ebx >> PACKAGE_TYPE_SHIFT != DESKTOP_PACKAGE) return nullptr;
  const auto rows = ProcessorWatches();
  const auto row = std::ranges::find(rows, processor.eax & SIGNATURE_MASK, &ProcessorWatch::signature);
  return row == rows.end() ? nullptr : &*row;
}

}  // namespace

void CacheAmdSetupVariable() {
  if (settingsAtEntry || !FindWatch()) return;
  const auto& variables = CurrentTables().variables;
  const auto variable = std::ranges::find(variables, AmdSetupGuid, &VariableRecord::guid);
  if (variable != variables.end()) settingsAtEntry = ReadVariableByIndex(variable - variables.begin());
}

void ResetOnAmdSetupChange() {
  const ProcessorWatch* watch = FindWatch();
  if (!watch) return;
  const PoolBuffer saved = GetVariableAlloc(u"AmdSetup", AmdSetupGuid);
  if (!watch->bytes || std::min(saved.size(), settingsAtEntry.size()) < watch->variableSize) return;
  const auto [anyChange, switchedOn] = *watch->bytes;
  if (saved[anyChange] != settingsAtEntry[anyChange] || (settingsAtEntry[switchedOn] == 0 && saved[switchedOn] == 1)) {
    RuntimeServices()->ResetSystem(PLATFORM_PROCESSOR_RESET, EFI_SUCCESS, 0, nullptr);
  }
}
