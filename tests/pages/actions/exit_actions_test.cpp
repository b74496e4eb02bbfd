/*
 * Runs the rows of the Exit tab and the function keys on a simulated machine and compares the
 * value a row shows, the byte stored in the Setup variable and the way the machine stopped. The
 * fixture starts each test with an unsaved clock of 105 over a stored 100, so a result tells at
 * once whether an edit was saved, dropped or kept.
 */
#include "engine/support/nvram.h"
#include "forms/setup.h"
#include "pages/actions/exit_action_table.h"
#include "pages/advanced/advanced_mode.h"
#include "pages/cached_settings.h"
#include "pages/setup_rig.h"

namespace {

using namespace sandbox::key;

constexpr char16_t BCLK[] = u"BCLK Frequency (MHz)";

class ExitActionsTest : public testing::Test, public SetupRig {
 protected:
  void SetUp() override {
    machine.AddDrive(sandbox::Bus::USB).Write(u"\\EFI\\BOOT\\BOOTX64.EFI", machine.AddProgram("system"));
    OpenSetup();
    SetClock(u"105");
  }

  void SetClock(std::u16string_view digits) {
    OpenTab(u"Tuning");
    EnterNumber(BCLK, digits);
  }

  std::u16string ShownClock() {
    OpenTab(u"Tuning");
    return ValueOf(BCLK);
  }

  // Reads the stored variable and not the cache that the rows show. It takes one byte, and the
  // variable must exist, since the result of Get is dereferenced.
  int StoredClock() { return (*machine.Nvram().Get(u"Setup", SetupVariableGuid))[board::setup_forms::BCLK_OFFSET]; }

  // Clicks Ok in the question that the row asks. A message that follows it stays open for the
  // caller to check and close.
  void RunAction(std::u16string_view row) {
    OpenTab(u"Exit");
    Activate(row);
    Click(u"Ok");
  }

  bool LeftSetup() { return machine.Stopped().has_value(); }
  // While the machine runs, Stopped is empty, which equals no stop, so this is false then too.
  bool WasReset() { return machine.Stopped() == sandbox::Stop::WARM_RESET; }
};

struct Leaving {
  const char* name;
  const char16_t* row;
  int storedClock;
  bool resets;
};
class LeavingTest : public ExitActionsTest, public testing::WithParamInterface<Leaving> {};

// The stored clock tells a save from a discard: 105 is the fixture's edit, 100 the value from
// before it.
TEST_P(LeavingTest, StoresAndResetsAsItSays) {
  RunAction(GetParam().row);
  EXPECT_TRUE(LeftSetup());
  EXPECT_EQ(StoredClock(), GetParam().storedClock);
  EXPECT_EQ(WasReset(), GetParam().resets);
}

INSTANTIATE_TEST_SUITE_P(Exit, LeavingTest,
                         testing::Values(Leaving{"SaveAndReset", u"Save Changes & Reset", 105, true},
                                         Leaving{"SaveAndExit", u"Save Changes & Exit", 105, true},
                                         Leaving{"DiscardAndExit", u"Discard Changes & Exit", 100, false},
                                         Leaving{"DiscardAndReset", u"Discard Changes & Reset", 100, true}),
                         [](const auto& row) { return row.param.name; });

// The first save stores 105 and stays in setup. The later 110 is dropped, but the saved 105 still
// needs its reset, so this row resets here although it does not when nothing was saved.
TEST_F(ExitActionsTest, ASavedChangeStillResetsAfterADiscard) {
  RunAction(u"Save Changes");
  EXPECT_FALSE(LeftSetup());
  SetClock(u"110");
  RunAction(u"Discard Changes & Exit");
  EXPECT_EQ(StoredClock(), 105);
  EXPECT_TRUE(WasReset());
}

// The clock goes from a saved 105 to an edited 110, back to 105 with the previous values and to
// 100 with the defaults. The stored byte stays 105 after the defaults are loaded.
TEST_F(ExitActionsTest, PreviousValuesAndDefaultsChangeOnlyTheCache) {
  RunAction(u"Save Changes");
  SetClock(u"110");
  Press(F2);
  Screenshot("confirm_dialog");
  Click(u"Cancel");
  EXPECT_EQ(ValueOf(BCLK), u"110");
  Press(F2);
  Click(u"Ok");
  EXPECT_EQ(ValueOf(BCLK), u"105");
  EXPECT_EQ(FocusedText(), BCLK);
  Press(F5);
  Press(ENTER);
  EXPECT_TRUE(Shows(u"Load Optimized Defaults?")) << "an Enter on its way confirms nothing";
  // An arrow picks a button first, and then Enter confirms.
  Press(RIGHT);
  Press(ENTER);
  EXPECT_EQ(ValueOf(BCLK), u"100");
  EXPECT_EQ(StoredClock(), 105);
  // Shift+Tab picks nothing, so that the Enter after it still confirms nothing; a Tab then picks a button.
  Press(F2);
  Press(TAB.Shift());
  Press(ENTER);
  EXPECT_TRUE(Shows(u"Load Previous Values?"));
  Press(TAB);
  Press(ENTER);
  EXPECT_EQ(ValueOf(BCLK), u"105");
}

TEST_F(ExitActionsTest, UserDefaultsOutliveAPowerCycle) {
  RunAction(u"Restore User Defaults");
  EXPECT_TRUE(Shows(u"No user defaults"));
  Press(ENTER);
  RunAction(u"Save as User Defaults");
  // Setup is opened again without a save, so the clock is back at 100, and the 105 restored below
  // can come only from the user defaults.
  OpenSetup();
  EXPECT_EQ(ShownClock(), u"100");
  RunAction(u"Restore User Defaults");
  EXPECT_EQ(ShownClock(), u"105");
}

TEST_F(ExitActionsTest, AFailedSaveStaysInSetupWithTheEdits) {
  machine.Nvram().FailWritesOf(u"Setup");
  for (const auto* row : {u"Save Changes & Exit", u"Save Changes & Reset"}) {
    RunAction(row);
    EXPECT_TRUE(Shows(u"could not be saved"));
    Press(ENTER);
    ASSERT_FALSE(LeftSetup());
  }
  // A save that failed must leave no event log behind.
  EXPECT_FALSE(machine.Nvram().Get(u"BiosEventLog", BoardVariableGuid));
  EXPECT_EQ(ShownClock(), u"105");

  machine.Nvram().StopFailing();
  // The edit outlived both failures, so the same row now stores 105 without its being typed again.
  RunAction(u"Save Changes & Reset");
  EXPECT_EQ(StoredClock(), 105);
}

TEST_F(ExitActionsTest, ANoSubmitCheckStopsTheSave) {
  Choose(u"CPU Core Voltage", u"Manual");
  EnterNumber(u"CPU Core Voltage Override (mV)", u"1600");
  Press(F10);
  Press(ENTER);
  // Two messages follow one another, first the reason and then the failure, and each takes its own
  // Enter. The fixture's 105 is held back with the refused voltage, so 100 stays stored.
  EXPECT_TRUE(Shows(u"needs Allow Overvoltage"));
  Press(ENTER);
  EXPECT_TRUE(Shows(u"could not be saved"));
  Press(ENTER);
  EXPECT_FALSE(LeftSetup());
  EXPECT_EQ(StoredClock(), 100);
}

TEST_F(ExitActionsTest, AfterAFailedSaveTheRowsShowWhatTheDriversLeftInTheCache) {
  machine.Nvram().FailWritesOf(u"Setup");
  Press(F10);
  Press(ENTER);
  ASSERT_TRUE(Shows(u"could not be saved"));
  // As a driver called back in the save may do.
  FindCachedSettings(u"Setup")[board::setup_forms::BCLK_OFFSET] = 107;
  Press(ENTER);
  EXPECT_FALSE(LeftSetup());
  // The row must be read again after the failure: 105 would be the old edit, 107 is what the cache
  // holds now.
  EXPECT_EQ(ValueOf(BCLK), u"107");
}

TEST_F(ExitActionsTest, FunctionKeysNeedTheMainPageAndNoModifier) {
  Press(F10.Shift());
  machine.Run([] { RunExitAction(8); });
  EXPECT_TRUE(IsAdvancedPageShown());
  Press(F1);
  // With the help open, F10 and F5 must do nothing, so the help is still there to be seen. The
  // first Escape closes it, and the second asks to quit.
  Press(F10);
  Press(F5);
  EXPECT_TRUE(Shows(u"F12: Print Screen"));
  Screenshot("general_help");
  Press(ESC);
  Press(ESC);
  EXPECT_TRUE(Shows(u"Quit without saving?"));
  Press(ENTER);
  EXPECT_FALSE(WasReset());
  EXPECT_EQ(StoredClock(), 100);
}

}  // namespace
