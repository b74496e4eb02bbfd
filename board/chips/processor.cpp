/*
 * Gives the chip bus the state of a processor: its signature, P-states, voltages and memory
 * timings, encoded as that generation's registers hold them. Seating identifies the processor
 * first and stops there if the generation is unknown. Otherwise it fills in the P-states, maps the
 * management network's data register and sets up one of two memory controller layouts. Management
 * registers live in a list of their own, which the mapped register searches on a read.
 */
#include "board/chips/processor.h"

#include <algorithm>

#include "platform/pci_config.h"

namespace board {
namespace {

constexpr uint32_t SIGNATURE_LEAF = 0x80000001;
constexpr uint32_t DESKTOP_PACKAGE = 2u << 28;
// Indexed by generation. Entry 0 stands for no known processor.
constexpr uint32_t SIGNATURES[] = {0, 0x660F51, 0x800F11, 0x810F10, 0x820F01, 0x800F82, 0x870F10};
constexpr uint32_t FIRST_PSTATE = 0xC0010064;
constexpr uint32_t TOKEN_REFERENCE_CLOCK = 38;
constexpr uint32_t DONE = 1u << 31;

constexpr uint32_t RAS_ACTIVE = 36;

struct SmnRegister {
  uint32_t address;
  uint32_t value;
};
std::vector<SmnRegister> smnRegisters;

// Counts steps of 6.25 mV down from 1550 mV: 1350 mV gives 200 * 100 / 625 = 32. The limit keeps
// the unsigned subtraction from wrapping at higher voltages.
uint32_t VoltageId(uint32_t millivolts) { return (1550 - std::min(millivolts, 1550u)) * 100 / 625; }

void SetPstates(const ProcessorState& state) {
  const uint32_t ratios[] = {state.ratio, 28, 22};
  for (uint32_t number = 0; number < std::size(ratios); ++number) {
    const auto [multiplier, divisor] = EncodeRatio(state.generation, ratios[number]);
    // Each further P-state runs 150 mV lower: from 1350 mV the codes are 32, 56 and 80.
    const uint32_t vid = VoltageId(state.coreMillivolts - 150 * number);
    const uint32_t fields =
        state.generation == 1 ? multiplier | divisor << 6 | vid << 9 : multiplier | divisor << 8 | vid << 14;
    // Bit 63 marks the P-state as enabled. The 64-bit literal is needed, as the shift would
    // overflow an int.
    Chips().Write(Space::MSR, FIRST_PSTATE + number, uint64_t{1} << 63 | fields);
  }
}

void PlugSmn() {
  const uint64_t index = PciConfigAddress({0, 0, 0}, 0xB8);
  // Software writes an address to the index register and reads the value from the one after it.
  // The index needs no handler: its latch keeps the address until this looks it up. An address
  // that is not in the list reads 0.
  const auto read = [index](uint64_t) {
    const auto found = std::ranges::find(smnRegisters, Chips().Read(Space::MEMORY, index, 4), &SmnRegister::address);
    return found != smnRegisters.end() ? found->value : 0;
  };
  Chips().Map(Space::MEMORY, index + sizeof(uint32_t), sizeof(uint32_t), {.read = read});
}

void SetUnifiedControllers(const ProcessorState& state) {
  const MemoryTimings& timings = state.timings;
  WriteSmn(0x5A054, VoltageId(state.coreMillivolts) << 24);
  for (const uint32_t channel : {0x150000, 0x50000}) {
    WriteSmn(channel + 0x104, DONE);
    // Adding 100 rounds to the nearest step: 2666 gives 8098 / 200 = 40, where plain division
    // would give 39.
    WriteSmn(channel + 0x200, (state.memoryMhz * 3 + 100) / 200);
    WriteSmn(channel + 0x204, timings.casLatency | RAS_ACTIVE << 8 | timings.rasToCas << 16 | timings.rasToCas << 24);
    // The low field is the full row cycle, active time plus precharge: a precharge of 16 gives 36
    // + 16 = 52.
    WriteSmn(channel + 0x208, (RAS_ACTIVE + timings.rasPrecharge) | timings.rasPrecharge << 16);
    WriteSmn(channel + 0x260, timings.refreshCycle);
  }
}

// Both controllers hold the same, so the register that selects one needs no behaviour.
void SetFirstGenerationControllers(const ProcessorState& state) {
  const auto set = [](uint8_t function, uint16_t offset, uint32_t value) {
    Chips().Write(Space::MEMORY, PciConfigAddress({0, 0x18, function}, offset), value, sizeof(value));
  };
  const MemoryTimings& timings = state.timings;
  set(1, 0x10C, 0);
  set(2, 0x40, 1);
  set(2, 0x48, 0);
  set(2, 0x94, state.memoryMhz < 2400 ? 26 : 31);
  set(2, 0x9C, 15);
  set(2, 0x200, timings.casLatency | timings.rasToCas << 8 | timings.rasPrecharge << 16 | RAS_ACTIVE << 24);
  set(5, 0x160, VoltageId(state.coreMillivolts) << 10);
  // Reads as finished at once, so a loop that waits for this bit ends on its first pass. Writes
  // are dropped, as the mapping has no write handler.
  Chips().Map(Space::MEMORY, PciConfigAddress({0, 0x18, 2}, 0x98), sizeof(uint32_t),
              {.read = [](uint64_t) { return DONE; }});
}

}  // namespace

ClockFields EncodeRatio(uint8_t generation, uint32_t ratio) {
  // A ratio of 36 becomes 20 here, and 144 with divisor 8 in later generations. The ratio must be
  // at least 16 here and at most 63 there, or the byte wraps.
  if (generation == 1) return {static_cast<uint8_t>(ratio - 16), 0};
  return {static_cast<uint8_t>(ratio * 4), 8};
}

// The newest entry goes in front, where the search finds it first, so writing an address again
// replaces its value in effect.
void WriteSmn(uint32_t address, uint32_t value) { smnRegisters.insert(smnRegisters.begin(), {address, value}); }

void SeatProcessor(const ProcessorState& state) {
  const uint32_t signature = state.generation < std::size(SIGNATURES) ? SIGNATURES[state.generation] : 0;
  Chips().SetCpuid(SIGNATURE_LEAF, {.eax = signature, .ebx = DESKTOP_PACKAGE});
  // The token counts in units of 100 Hz: 100 MHz is stored as 1,000,000.
  Chips().Write(Space::CONFIG_TOKEN, TOKEN_REFERENCE_CLOCK, state.baseClockMhz * 10'000);
  if (signature == 0) return;
  SetPstates(state);
  PlugSmn();
  if (state.generation == 1) return SetFirstGenerationControllers(state);
  SetUnifiedControllers(state);
}

}  // namespace board
