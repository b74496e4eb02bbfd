// The processors that SetupFront is built for: generations 1 to 5.
#include <algorithm>
#include <array>

#include "pages/cpu/cpu_info_ops.h"
#include "pages/cpu/cpu_registers.h"

namespace {

// Every fourth code up to 40, and each one from there on.
constexpr auto MEMORY_CLOCK_TABLE = [] {
  std::array<MemoryClockEntry, 29> table{};
  uint8_t code = 20;
  for (MemoryClockEntry& entry : table) {
    entry = ThirdsClock(code);
    code += code < 40 ? 4 : 1;
  }
  return table;
}();
static_assert(MEMORY_CLOCK_TABLE.back().clock == 42000);

constexpr MemoryClockEntry MEMORY_CLOCK_TABLE_F15[] = {
    {6, 8000}, {10, 10666}, {14, 13333}, {18, 16000}, {22, 18666}, {26, 21333}, {31, 24000},
};

class CpuInfoOpsGen1 final : public CpuInfoOps {
 public:
  explicit CpuInfoOpsGen1(BoardCpuType type) : CpuInfoOps(type, MEMORY_CLOCK_TABLE_F15) {}

  uint32_t GetCoreMhzUpperBound() const override {
    constexpr uint32_t MSR_CLOCK_STATUS = 0xC0010071, UNLIMITED = 6300;
    const uint32_t limit = BitField(ReadMsr(MSR_CLOCK_STATUS), 49, 54);
    return limit != 0 ? limit * 100 : UNLIMITED;
  }
  uint32_t GetCoreMhzLowerBound() const override { return 1600; }
  uint32_t GetCoreMhzStep() const override { return 100; }
  uint32_t GetSavedCoreMhz() const override { return 0; }

  Pstate ReadPstate(uint32_t number) const override {
    const uint64_t state = ReadMsr(MSR_FIRST_PSTATE + number);
    return {.fid = BitField(state, 0, 5), .did = BitField(state, 6, 8), .vid = BitField(state, 9, 16)};
  }
  uint32_t FidDidToMhz(uint32_t fid, uint32_t did) const override { return did < 32 ? (fid + 16) * 100 >> did : 0; }

  bool CheckPartSignature() const override {
    constexpr uint32_t FUSES_LOW = 0xC0016128, FUSES_HIGH = 0xC001612C;
    return BitField(ReadSmn(FUSES_LOW), 25, 31) == 0x41 && BitField(ReadSmn(FUSES_HIGH), 0, 6) == 0x47;
  }

  // This generation's settings name a memory clock by its position in the table. Any other clock is the fastest.
  uint8_t MemoryMhzToCode(uint32_t clock) const override {
    const auto* entry = std::ranges::find(MEMORY_CLOCK_TABLE_F15, clock, &MemoryClockEntry::clock);
    return std::min<size_t>(entry - MEMORY_CLOCK_TABLE_F15 + 1, std::size(MEMORY_CLOCK_TABLE_F15));
  }
  uint32_t MemoryCodeToMhz(uint8_t code) const override {
    return code >= 1 && code <= std::size(MEMORY_CLOCK_TABLE_F15) ? MEMORY_CLOCK_TABLE_F15[code - 1].clock : 0;
  }

 private:
  uint32_t ReadCoreVid() const override {
    constexpr PciAddress POWER_MANAGEMENT = {0, 0x18, 5};
    constexpr uint16_t FIRST_STATE = 0x160;
    const uint32_t state = PciConfigRead32(POWER_MANAGEMENT, FIRST_STATE);
    return BitField(state, 10, 16) + BitField(state, 21, 21);
  }

  uint8_t ReadMemoryClockCode() const override {
    constexpr uint16_t DRAM_CONFIGURATION = 0x94;
    uint8_t code = 0;
    for (const uint32_t controller : {0, 1}) {
      SelectDramController(controller);
      code |= BitField(PciConfigRead32(DRAM_CONTROLLER, DRAM_CONFIGURATION), 0, 4);
    }
    SelectDramController(0);
    return code;
  }
};

class CpuInfoOpsGen3 final : public CpuInfoOps {
 public:
  explicit CpuInfoOpsGen3(BoardCpuType type) : CpuInfoOps(type, MEMORY_CLOCK_TABLE) {}

  uint32_t GetSavedCoreMhz() const override { return 0; }
};

}  // namespace

std::unique_ptr<CpuInfoOps> InstallCpuFamilyOps() {
  const BoardCpuType type = ReadBoardCpuTypeByte().value_or(BoardCpuType{});
  switch (type.code) {
    case 1: return std::make_unique<CpuInfoOpsGen1>(type);
    case 2:
    case 5: return std::make_unique<CpuInfoOps>(type, MEMORY_CLOCK_TABLE);
    case 3:
    case 4: return std::make_unique<CpuInfoOpsGen3>(type);
    default: return nullptr;
  }
}
