// Allocations fail one after another, and visits to setup must give back what they took.
#include "faults/fault_rig.h"
#include "gui/core/application.h"
#include "platform/uefi/runtime_services.h"

namespace {

using namespace sandbox::key;

class MemoryFaults : public FaultRig {
 protected:
  std::vector<sandbox::Variable> StoredVariables() {
    // Works through its scope, so it has to be declared before the list is built.
    const sandbox::HostMemory lasting;
    std::vector<sandbox::Variable> stored = machine.Nvram().All();
    // Volatile variables do not survive a power cycle and would make the comparison fail without a
    // fault.
    std::erase_if(stored, [](const auto& variable) { return !(variable.attributes & EFI_VARIABLE_NON_VOLATILE); });
    return stored;
  }
};

TEST_F(MemoryFaults, OneFailureOnTheWayToABootEndsInABootOrAnError) {
  machine.InstallBoard();
  // A run without faults counts the allocations up to a boot or setup. The machine is then
  // restarted and given its board again, so each trial starts from the same point.
  const uint64_t before = machine.Pool().Allocations();
  machine.PowerOn();
  ASSERT_TRUE(ReachesBootOrSetup());
  const uint64_t allocations = machine.Pool().Allocations() - before;
  machine.Restart();
  machine.InstallBoard();

  Sweep(allocations, 60, [&](size_t index) {
    // Failures are counted from 1 and cases from 0.
    machine.Pool().FailNth(index + 1);
    machine.PowerOn();
    // After a failed entry the board has nothing to call.
    EXPECT_TRUE(ReachesBootOrSetup() || (!machine.Running() && !machine.Stopped()));
  });
}

TEST_F(MemoryFaults, SetupWithoutMemoryStopsAndLeavesNvramAlone) {
  OpenSetup();
  machine.PowerCycle();
  const uint64_t before = machine.Pool().Allocations();
  machine.Press(DELETE);
  ASSERT_TRUE(ReachesBootOrSetup());
  Press(F7);
  const uint64_t allocations = machine.Pool().Allocations() - before;
  machine.PowerCycle();
  // Taken after the measuring visit, so whatever that visit stored belongs to the reference.
  const auto stored = StoredVariables();

  // Neighbouring allocations fail alike, and there are tens of thousands.
  constexpr size_t STEP = 97;
  Sweep(allocations / STEP, 20, [&](size_t index) {
    // Case 2 fails every allocation from the 195th on, since 2 * 97 + 1 = 195.
    machine.Pool().FailFromNth(index * STEP + 1);
    for (const sandbox::Key key : {DELETE, F7, F7}) {
      // The machine may already have stopped for lack of memory, and then takes no more keys.
      if (machine.Running()) machine.Press(key);
      machine.RunUntilStopped(1000);
    }
    machine.Pool().StopFailing();
    EXPECT_TRUE(StoredVariables() == stored);
  });
}

TEST_F(MemoryFaults, VisitsToThePagesLeaveThePoolFlat) {
  constexpr int VISITS = 20;
  sandbox::PoolUsage afterSecond;
  for (int visit = 1; visit <= VISITS; ++visit) {
    StartSetup();
    for (const sandbox::Key key : {RIGHT, F3, ESC, F6, ESC, F9, ESC, F7, F8, ESC, F11}) machine.Press(key);
    GetApplication().Quit();
    machine.Finish();
    // The first visits may allocate things that are kept for good. Equal usage after the second
    // and the twentieth shows that the 18 between added nothing lasting.
    if (visit == 2) afterSecond = machine.Pool().Usage();
  }
  EXPECT_EQ(machine.Pool().Usage(), afterSecond);
}

}  // namespace
