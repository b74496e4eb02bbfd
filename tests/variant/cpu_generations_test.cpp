/*
 * Starts a simulated board with a chosen processor generation and compares the clocks, codes and
 * information texts with the values expected for it. TESTING_G6 is fixed at build time and decides
 * which generations have ops: 1 to 5 without it, 6 with it. The first test walks through all
 * generations, while the other two use NATIVE_GENERATION, which has ops in either build.
 */
#include "board/chips/pci_slots.h"
#include "board/chips/processor.h"
#include "pages/board_info_rig.h"
#include "pages/cpu/cpu_generation.h"
#include "pages/cpu/cpu_info_ops.h"
#include "pages/system_info/pcie_slots.h"

namespace {

using board::Chips;
using board::Space;

constexpr uint16_t CAS_LATENCY = 1114;
constexpr uint8_t NATIVE_GENERATION = TESTING_G6 ? 6 : 2;

// What one generation should yield. The numbers are compared only if hasOps is set; listsDrives is
// compared in any case, and is false for generation 4 although that one is known.
struct Case {
  uint8_t generation;
  bool hasOps;
  uint32_t upperBound, step, savedMhz;
  uint8_t codeOf2400;
  bool listsDrives;
};
constexpr Case CASES[] = {
    {1, !TESTING_G6, 6300, 100, 0, 7, true},        {2, !TESTING_G6, 6375, 25, 3400, 36, true},
    {3, !TESTING_G6, 6375, 25, 0, 36, true},        {4, !TESTING_G6, 6375, 25, 0, 36, false},
    {5, !TESTING_G6, 6375, 25, 3400, 36, true},     {6, TESTING_G6, 6375, 25, 3400, 36, true},
    {UNKNOWN_GENERATION, false, 0, 0, 0, 0, false},
};

void ExpectOps(const CpuInfoOps& ops, const Case& test) {
  // The answer depends on the index last written to port 0x72: 136 at index 0x66, otherwise 8.
  // Where savedMhz is 3400, it equals 136 * 25.
  Chips().Map(Space::PORT, 0x73, 1,
              {.read = [](uint64_t) { return Chips().Read(Space::PORT, 0x72) == 0x66 ? 136 : 8; }});
  EXPECT_EQ(ops.type.code, test.generation);
  EXPECT_EQ(ops.GetCoreMhzUpperBound(), test.upperBound);
  EXPECT_EQ(ops.GetCoreMhzStep(), test.step);
  EXPECT_EQ(ops.GetSavedCoreMhz(), test.savedMhz);
  EXPECT_EQ(ops.GetPstateMhz(2), 2200u);
  EXPECT_EQ(ops.ReadPstate(0).vid, 56u);
  EXPECT_EQ(ops.GetCoreVoltage(), 120'000u);
  // 2520 is 2400 * 1.05, the second argument being in millionths.
  EXPECT_EQ(ops.GetMemoryMhz({CLOCK_MODE_AUTO, 1'050'000}), 2520u);
  // The conversions count in tenths of a MHz, so 24000 means 2400 MHz, and the code has to convert
  // back to the same number.
  EXPECT_EQ(ops.MemoryMhzToCode(24000), test.codeOf2400);
  EXPECT_EQ(ops.MemoryCodeToMhz(test.codeOf2400), 24000u);
  // The same two values are written for whichever generation has ops, but only generation 1 may
  // accept them.
  board::WriteSmn(0xC0016128, 0x41u << 25);
  board::WriteSmn(0xC001612C, 0x47);
  EXPECT_EQ(ops.CheckPartSignature(), test.generation == 1);
}

TEST(CpuGenerations, EachIsRecognisedAndServedByItsDeliverable) {
  for (const Case& test : CASES) {
    SCOPED_TRACE(int{test.generation});
    sandbox::Machine machine;
    machine.AddDrive(sandbox::Bus::SATA);
    StartBoardInfo(machine, test.generation);
    const bool known = test.generation != UNKNOWN_GENERATION;

    EXPECT_EQ(GetCpuGeneration(), test.generation);
    EXPECT_EQ(ReadCoreMhz({}), test.hasOps ? std::optional(3600u) : std::nullopt);
    // The ops are dereferenced, so they are installed only where they are expected to exist.
    if (test.hasOps) ExpectOps(*InstallCpuFamilyOps(), test);

    EXPECT_EQ(BoardInfoProviders.IsDramInfoItem(CAS_LATENCY).has_value(), known);
    EXPECT_EQ(BoardInfoProviders.FormatDramTimingValue(CAS_LATENCY, DRAM_CHANNEL_B), known ? u"   17" : u"");
    EXPECT_EQ(BuildPcieSlotReport().slots[0].card.has_value(), known);
    EXPECT_EQ(BoardInfoProviders.GetStorageText(0).find(u"Virtual SATA SSD") != std::u16string::npos, test.listsDrives);
  }
}

TEST(CpuGenerations, MemoryClockTablesDifferAtTheTop) {
  sandbox::Machine machine;
  StartBoardInfo(machine, NATIVE_GENERATION);
  const auto ops = InstallCpuFamilyOps();
  EXPECT_EQ(ops->MemoryMhzToCode(13334), 24);
  // A result of 0, here and for code 76 below, means that the table of this build has no entry.
  EXPECT_EQ(ops->MemoryMhzToCode(42001), TESTING_G6 ? 64 : 0);
  EXPECT_EQ(ops->MemoryCodeToMhz(76), TESTING_G6 ? 51000u : 0u);

  // With 0 in the first register the clock comes from the second: 41 * 2000 / 3 = 27333 tenths of
  // a MHz. Once the first holds 21, it decides, though the second still holds 41.
  board::WriteSmn(0x50200, 0);
  board::WriteSmn(0x150200, 41);
  EXPECT_EQ(ops->GetMemoryClock().clock, 27333u);
  EXPECT_EQ(ops->GetMemoryClock().position, 7u);
  board::WriteSmn(0x50200, 21);
  EXPECT_EQ(ops->GetMemoryClock().clock, 13333u);
  EXPECT_EQ(ops->GetMemoryClock().position, 3u);
}

TEST(CpuGenerations, ReferenceClockAndAnEmptyPstate) {
  sandbox::Machine machine;
  StartBoardInfo(machine, NATIVE_GENERATION);
  const auto ops = InstallCpuFamilyOps();
  constexpr ClockMode MANUAL{1};
  // Auto and default modes ignore the 1'100'000 given. The memory profile keeps 1'000'000, but
  // yields the last number when the third is 1'100'000. Manual takes the third number, and a 0
  // there falls back to 1'000'000.
  constexpr struct {
    ReferenceClockSettings settings;
    uint32_t clock;
  } CLOCKS[] = {
      {{CLOCK_MODE_AUTO, 1, 1'100'000, 0}, 1'006'000},
      {{CLOCK_MODE_DEFAULT, 1, 1'100'000, 0}, 1'000'000},
      {{CLOCK_MODE_MEMORY_PROFILE, 0, 1'000'000, 1'200'000}, 1'000'000},
      {{CLOCK_MODE_MEMORY_PROFILE, 0, 1'100'000, 1'200'000}, 1'200'000},
      {{MANUAL, 1, 1'100'000, 1'200'000}, 1'100'000},
      {{MANUAL, 1, 0, 1'200'000}, 1'000'000},
  };
  for (const auto& test : CLOCKS) EXPECT_EQ(ops->GetReferenceClock(test.settings), test.clock);
  // This token overrides the settings: even the manual 1'100'000 now gives the nominal clock.
  Chips().Write(Space::CONFIG_TOKEN, 40, 1);
  for (const auto& test : CLOCKS) EXPECT_EQ(ops->GetReferenceClock(test.settings), NOMINAL_REFERENCE_CLOCK);

  // An empty P-state register has a divisor of zero as well. The result must be 0, not nullopt,
  // which stands for a processor without ops.
  Chips().Write(Space::MSR, 0xC0010064, 0);
  EXPECT_EQ(ReadCoreMhz({}), 0u);
}

}  // namespace
