// The processors that SetupFrontG6 is built for: generation 6.
#include <array>

#include "pages/cpu/cpu_info_ops.h"

namespace {

constexpr uint8_t GENERATION = 6;

// Every fourth code up to 40, and each one from there on. Above 5000 MHz a step is 100 MHz.
constexpr auto MEMORY_CLOCK_TABLE = [] {
  constexpr uint8_t FIRST_WIDE_STEP = 75;
  std::array<MemoryClockEntry, 51> table{};
  uint8_t code = 20;
  for (MemoryClockEntry& entry : table) {
    entry = ThirdsClock(code);
    if (code > FIRST_WIDE_STEP) entry.clock = 50000 + (code - FIRST_WIDE_STEP) * 1000;
    code += code < 40 ? 4 : 1;
  }
  return table;
}();
static_assert(MEMORY_CLOCK_TABLE.back().clock == 60000);

}  // namespace

std::unique_ptr<CpuInfoOps> InstallCpuFamilyOps() {
  const auto type = ReadBoardCpuTypeByte();
  return type && type->code == GENERATION ? std::make_unique<CpuInfoOps>(*type, MEMORY_CLOCK_TABLE) : nullptr;
}
