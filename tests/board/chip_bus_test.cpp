/*
 * Checks how a sandbox machine answers register accesses: plain storage where nothing is mapped,
 * handlers over a mapped range, and the reset port. Each test makes its Machine first, because the
 * access functions and Chips() act on it without being handed it.
 */
#include "board/chips/chip_bus.h"

#include <gtest/gtest.h>

#include "platform/pci_config.h"
#include "sandbox/machine.h"

namespace board {
namespace {

TEST(ChipBus, UnmappedRegistersKeepTheirValuesAcrossWidthsAndSpaces) {
  sandbox::Machine machine;
  constexpr uint64_t REGISTER = 0x1000;
  MmioWrite32(REGISTER, 0x11223344);
  MmioWrite8(REGISTER + 2, 0xEE);
  WriteMsr(REGISTER, UINT64_MAX);
  EXPECT_EQ(MmioRead32(REGISTER), 0x11EE3344u);
  EXPECT_EQ(ReadMsr(REGISTER), UINT64_MAX);
  EXPECT_EQ(ReadMsr(REGISTER + 1), 0u);
  EXPECT_EQ(IoRead32(REGISTER), 0u);

  EXPECT_EQ(PciConfigRead32({9, 1, 2}, 0), UINT32_MAX);
  PciConfigWrite32({9, 1, 2}, 0x10, 7);
  // Configuration space is also visible in memory: 0xF8000000 + (bus 9 << 20) + (device 1 << 15) +
  // (function 2 << 12) + 0x10.
  EXPECT_EQ(MmioRead32(0xF890A010), 7u);
}

TEST(ChipBus, TheLatestMappingAnswersWithinItsRange) {
  sandbox::Machine machine;
  Chips().Map(Space::PORT, 0x500, 4, {.read = [](uint64_t offset) { return 0x1A0 + offset; }});
  Chips().Map(Space::PORT, 0x501, 1, {.read = [](uint64_t) { return 0x55; }});
  EXPECT_EQ(IoRead8(0x501), 0x55);
  // The handler returns 0x1A0 + 3 = 0x1A3, of which a byte read keeps 0xA3.
  EXPECT_EQ(IoRead8(0x503), 0xA3);
  EXPECT_EQ(IoRead8(0x504), 0);
}

TEST(ChipBus, TheResetPortActsOnlyOnItsResetBit) {
  sandbox::Machine machine;
  machine.Run([] { IoWrite8(0xCF9, 0x0A); });
  EXPECT_EQ(machine.Stopped(), std::nullopt);
  // 0x0E differs from 0x0A only in bit 2, the one that triggers the reset.
  machine.Run([] { IoWrite8(0xCF9, 0x0E); });
  EXPECT_EQ(machine.Stopped(), sandbox::Stop::COLD_RESET);
}

}  // namespace
}  // namespace board
