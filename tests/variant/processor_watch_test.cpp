/*
 * Checks that certain edits of AmdSetup end in a reset when Setup closes, depending on the
 * processor, the byte edited and its old and new value. The old value is stored before the driver
 * loads, the new one goes into the variable cache, and the cleanup runs before the reset hook. The
 * stop code of the machine and the last writes to two CMOS ports give the result.
 */
#include "engine/board/processor_watch.h"

#include <gtest/gtest.h>

#include "board/chips/chip_bus.h"
#include "engine/forms/defaults.h"
#include "engine/interfaces/hooks.h"
#include "engine/setup_cleanup.h"
#include "engine/setup_data/setup_data.h"
#include "engine/variables/variable_cache.h"
#include "post/boot/order_editing.h"
#include "post/layer_functions.h"
#include "sandbox/machine.h"

namespace {

struct Change {
  uint32_t signature, package;
  size_t offset;
  uint8_t from, to;
  bool resets;  // never in the deliverable of the later processors
};
class ProcessorWatchTest : public testing::TestWithParam<Change> {};

TEST_P(ProcessorWatchTest, ResetsAfterTheCacheIsGone) {
  const Change change = GetParam();
  sandbox::Machine machine;
  machine.InstallBoard();
  sandbox::Bytes settings = machine.Nvram().Get(u"AmdSetup", AmdSetupGuid).value();
  settings[change.offset] = change.from;
  machine.Nvram().Set(u"AmdSetup", AmdSetupGuid, settings);
  ASSERT_EQ(machine.LoadDriver(), EFI_SUCCESS);
  StopPostKeyTimer();
  // The package type sits in the top four bits of EBX: package 2 becomes 0x20000000.
  board::Chips().SetCpuid(0x80000001, {change.signature, change.package << 28, 0, 0});
  uint64_t cmosIndex = 0, cmosData = 0;
  // The handlers get the port relative to 0x72, so 0 is the index port and 1 the data port.
  board::Chips().Map(board::Space::PORT, 0x72, 2,
                     {[](uint64_t) { return 0xFF; },
                      [&](uint64_t port, uint64_t value) { (port == 0 ? cmosIndex : cmosData) = value; }});

  machine.Run([&] {
    PrepareSetupData();
    PrepareSetupPagesHook();
    // Changed between the two calls of PrepareSetupPagesHook, so the edit falls after the first
    // and before the second.
    CachedValue(*FindVariableIndex(u"AmdSetup", AmdSetupGuid))[change.offset] = change.to;
    SaveBootAndDriverOrder();
    PrepareSetupPagesHook();
    SetupCleanup(EFI_SUCCESS);
    BeforeSetupResetHook();
  });
  EXPECT_EQ(machine.Stopped(), change.resets && !TESTING_G6 ? std::optional(sandbox::Stop{0x80}) : std::nullopt);
  // Expected in all cases, including those without a reset.
  EXPECT_EQ(cmosIndex, 0x84u);
  EXPECT_EQ(cmosData, 0xFDu);
}
// The same byte can count for one processor and not for another: a change of byte 143 resets
// 0x810F10 but not 0x800F11. Package 7 suppresses the reset for byte 150 on 0x800F11.
INSTANTIATE_TEST_SUITE_P(, ProcessorWatchTest,
                         testing::Values(Change{0x800F11, 2, 150, 2, 0, true}, Change{0x800F82, 2, 151, 0, 1, true},
                                         Change{0x800F11, 2, 151, 1, 0, false}, Change{0x800F11, 2, 143, 0, 1, false},
                                         Change{0x810F10, 2, 143, 0, 2, true}, Change{0x810F10, 2, 144, 0, 1, true},
                                         Change{0x800F11, 7, 150, 0, 1, false}, Change{0x870F10, 2, 150, 0, 1, false}));

}  // namespace
