// Each variable write of a save fails in turn, and the power is cut after each.
#include "engine/support/nvram.h"
#include "faults/fault_rig.h"
#include "forms/setup.h"

namespace {

using namespace sandbox::key;

// Counts the variable writes of one undisturbed save, then repeats that save with a fault at the
// write each sweep index picks. SetUp leaves the second save waiting for its Enter, so a test must
// arm its fault before it presses the key. Both tests end by weighing the stored clock against the
// event log and starting the machine again.
class SaveFaults : public FaultRig {
 protected:
  void SetUp() override {
    AskToSave();
    const size_t before = machine.Nvram().Writes().size();
    machine.Press(ENTER);
    ASSERT_TRUE(machine.RunUntilStopped());
    writes = machine.Nvram().Writes().size() - before;

    // Left in place, the 105 and the log entry of the counting save would make a failed second
    // save look like a good one.
    machine.Nvram().Delete(u"Setup", SetupVariableGuid);
    machine.Nvram().Delete(u"BiosEventLog", BoardVariableGuid);
    AskToSave();
  }

  void AskToSave() {
    OpenSetup();
    OpenTab(u"Tuning");
    EnterNumber(u"BCLK Frequency (MHz)", u"105");
    Press(F10);
  }

  uint16_t StoredClock() {
    return ReadAt<uint16_t>(*machine.Nvram().Get(u"Setup", SetupVariableGuid), board::setup_forms::BCLK_OFFSET);
  }
  bool IsLoggedAsSaved() { return machine.Nvram().Get(u"BiosEventLog", BoardVariableGuid).has_value(); }

  void ExpectASoundNextStart() {
    // 105 passes with or without a log entry, but 100 only without one: a logged save must have
    // stored its value.
    EXPECT_TRUE(StoredClock() == 105 || (StoredClock() == 100 && !IsLoggedAsSaved()));
    machine.PowerCycle();
    EXPECT_TRUE(ReachesBootOrSetup());
  }

  size_t writes = 0;
};

TEST_F(SaveFaults, AFailedWriteIsNeverTakenForASave) {
  Sweep(writes, 12, [&](size_t index) {
    machine.Nvram().FailNthWrite(index + 1);
    machine.Press(ENTER);
    if (machine.RunUntilStopped(1000)) {
      EXPECT_EQ(StoredClock(), 105);
    } else {
      EXPECT_TRUE(Shows(u"could not be saved"));
    }
    ExpectASoundNextStart();
  });
}

TEST_F(SaveFaults, TheMachineStartsAfterAPowerCut) {
  Sweep(writes, 12, [&](size_t index) {
    machine.Nvram().CutPowerAfterNthWrite(index + 1);
    machine.Press(ENTER);
    EXPECT_EQ(machine.RunUntilStopped(1000), sandbox::Stop::POWER_CUT);
    ExpectASoundNextStart();
  });
}

}  // namespace
