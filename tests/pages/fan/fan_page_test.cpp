/*
 * Drives the fan page with simulated keys and pointer actions, then compares what the page shows
 * with the stored fan entries, the live fan records and the registers of the simulated hardware
 * monitor. The FanPage fixture opens the setup and enters the page by F6, so a test body starts on
 * the processor's fan. Derived fixtures change the board or the screen size before that happens. A
 * curve being edited is read from the editor's handles, which keeps it apart from the curve
 * already stored or programmed. Whole pictures are compared where a kept page has to look like a
 * new one.
 */
#include "pages/fan/fan_page.h"

#include "board/chips/fan_controllers.h"
#include "engine/hii/hii_strings.h"
#include "gui/containers/root_control/root_control.h"
#include "gui/text/tooltip.h"
#include "gui/widgets/fan_curve_editor/fan_curve_editor.h"
#include "pages/advanced/advanced_mode.h"
#include "pages/fan/fan_config.h"
#include "pages/fan/fan_page_layout.h"
#include "pages/fan/fan_variables.h"
#include "pages/menu/page_display.h"
#include "pages/setup_rig.h"
#include "pages/zy/zy_mode.h"
#include "platform/firmware.h"
#include "post/board_query.h"

namespace {

using namespace fan_page;
using namespace sandbox::key;

// The hardware monitor's registers for the processor's fan and the first chassis fan.
constexpr uint8_t CPU_REGISTERS = 0x60, CHASSIS_REGISTERS = 0x68;
// Offsets from one of the two bases above: the processor's start duty is read at 0x60 + 3 = 0x63,
// the chassis fan's stop temperature at 0x68 + 0.
constexpr uint8_t STOP_TEMPERATURE = 0, START_TEMPERATURE = 1, START_DUTY = 3;
// A full register number, not an offset, and read with 2 as the first argument of MonitorRegister
// where the others take 0.
constexpr uint8_t CPU_KNEE_TEMPERATURE = 0x10;

class FanPage : public testing::Test, public SetupRig {
 protected:
  // The screen size has to be settled at construction, because SetUp already opens the setup on
  // it.
  explicit FanPage(sandbox::Resolution mode = {1024, 768}) : SetupRig(mode) {}

  void SetUp() override {
    OpenSetup();
    Press(F6);
    // A fatal failure here keeps the test body from running on some other page.
    ASSERT_TRUE(Shows(u"V-Fan Control"));
  }

  MenuNode& Node(NodeId id) { return ShownPage()->Get(id); }
  WidgetState StateOf(NodeId id) { return Node(id).Widget()->GetState(); }
  // The argument is a position in FAN_LIST, not a fan's id: 0 is the processor's fan, 1 is CHA1
  // and 4 is the pump.
  CFanCurveEditor& Editor(size_t fan = 0) { return *Node(EditorId(FAN_LIST[fan])).WidgetAs<CFanCurveEditor>(); }
  // Converted back from where the handles stand in pixels, so this is the curve on display,
  // applied or not.
  FanCurve Points(size_t fan = 0) { return PixelsToCurve(Editor(fan).GetPointPositions()); }
  // With the pointer put aside, so that nothing is under it.
  std::vector<uint32_t> Screen() {
    machine.MoveTo(0, 0);
    Settle();
    const std::span<const uint32_t> pixels = machine.Screen().Pixels();
    return {pixels.begin(), pixels.end()};
  }
  // Gives a reference into the cached variable. A test that needs the earlier values must copy the
  // entry before it acts.
  VFanEntry& Stored(StoredFan fan) { return FindCachedVFan()->fans[fan]; }

  void DragPoint(size_t index, int degrees, int percent) {
    // The drag runs from the middle of the handle to a spot computed from the plot's own size and
    // origin, so it holds at each screen size. The target is rounded to whole pixels, and a
    // percentage may come back one off.
    const kit::IntRect plot = Editor().GetContentElement()->GetScreenRect();
    const kit::IntRect handle = Editor().GetHandle(index)->GetScreenRect();
    machine.Drag(handle.left + handle.Width() / 2, handle.top + handle.Height() / 2,
                 plot.left + TemperatureToX(degrees, plot.Width()), plot.top + PercentToY(percent, plot.Height()));
    Settle();
  }
};

TEST_F(FanPage, OpensOnTheProcessorFanAndLeavesByEscape) {
  EXPECT_EQ(FocusedText(), u"Standard");
  EXPECT_FALSE(Shows(u"Apply All"));
  EXPECT_FALSE(Shows(u"Fan off"));
  Screenshot("fan_standard");
  const MenuNode* page = ShownPage();
  Press(F6);
  // A second F6 must not open the page over itself; the single Escape that follows then leads
  // straight to the Advanced page.
  EXPECT_EQ(ShownPage(), page);
  Press(ESC);
  EXPECT_TRUE(IsAdvancedPageShown());
  Click(u"Vfan Control(F6)");
  Click(u"Exit (ESC)");
  EXPECT_TRUE(IsAdvancedPageShown());
}

// The page is built once and kept: what a visit leaves behind but did not apply is gone at the next opening, which
// looks as the first did.
TEST_F(FanPage, OpensAgainAsNew) {
  const std::vector<uint32_t> first = Screen();
  Click(u"CHA1 FAN");
  Click(u"Manual");
  Press(UP);
  const std::vector<uint32_t> chosen = Screen();
  const FanCurve applied = Points(1);
  // Another point taken and moved, the pump shown, and the focus left in the list, which dims the controls.
  Press(RIGHT);
  Press(ENTER);
  Press(UP, 5);
  // Without a real change left unapplied, finding the applied curve again after reopening would
  // prove nothing.
  ASSERT_NE(Points(1), applied);
  Click(u"AIO/W_PUMP+");
  Press(LEFT);
  Press(DOWN);
  ASSERT_TRUE(Editor(4).IsDimmed());
  Press(ESC);
  ASSERT_TRUE(IsAdvancedPageShown());

  Press(F6);
  EXPECT_EQ(FocusedText(), u"Standard");
  EXPECT_FALSE(Editor(4).IsDimmed());
  EXPECT_TRUE(Screen() == first);
  Click(u"CHA1 FAN");
  EXPECT_EQ(Points(1), applied);
  // The same key as before the earlier picture, so that the focus stands on the same widget in
  // both. Manual needs no click this time, since it was stored on the first visit.
  Press(UP);
  EXPECT_TRUE(Screen() == chosen);
}

TEST_F(FanPage, SpeaksTheLanguageChosenSinceItLastOpened) {
  Press(ESC);
  // SetUp has already shown the page in English, so the kept page has to replace its texts when it
  // opens again.
  SetCurrentLanguage("fr-FR");
  Press(F6);
  EXPECT_TRUE(Shows(u"Contrôle V-Fan"));
  EXPECT_TRUE(Shows(u"Tout optimiser"));
  EXPECT_FALSE(Shows(u"Optimize All"));
}

// "Apply All" opens the page again, which then goes back to the processor's fan as a new one does.
TEST_F(FanPage, ApplyAllOpensThePageAgainAsNew) {
  const std::vector<uint32_t> first = Screen();
  for (const bool ok : {false, true}) {
    Click(u"CHA2 FAN");
    Click(u"Apply All");
    Click(ok ? u"Ok" : u"Cancel");
    EXPECT_EQ(FocusedText(), u"Standard") << ok;
    EXPECT_TRUE(Screen() == first) << ok;
  }
  // One Escape is enough even after two rounds, so the reopened pages have not piled up.
  Press(ESC);
  EXPECT_TRUE(IsAdvancedPageShown());
}

// Kept since a visit from the Advanced page, it comes on top of the ZY Mode, which it goes back to.
TEST_F(FanPage, OpensAgainOverTheZyMode) {
  Click(u"CHA1 FAN");
  Press(ESC);
  Press(F7);
  ASSERT_TRUE(IsZyPageShown());
  Click(u"VFan Control");
  ASSERT_NE(ShownPage(), ZyPageRoot());
  // The order of siblings decides which page lies on top: the fan page must follow the ZY page
  // directly and be the last.
  EXPECT_EQ(ZyPageRoot()->Element()->GetNextSibling(), ShownPage()->Element());
  EXPECT_EQ(ShownPage()->Element()->GetNextSibling(), nullptr);
  EXPECT_EQ(FocusedText(), u"Standard");
  EXPECT_EQ(StateOf(EditorId(FAN_LIST[0])), WIDGET_NORMAL);
  Press(ESC);
  EXPECT_TRUE(IsZyPageShown());
}

TEST_F(FanPage, AProfileTakesEffectAtOnce) {
  // Standard comes last because the page opens on it; clicked first, it would change nothing.
  for (const auto& [name, profile] :
       {std::pair{u"Silent", FanProfile::Silent}, {u"Turbo", FanProfile::Turbo}, {u"Standard", FanProfile::Standard}}) {
    Click(name);
    EXPECT_EQ(FanProfile{Stored(STORED_CPU).profile}, profile);
    EXPECT_EQ(board::MonitorRegister(2, CPU_KNEE_TEMPERATURE), LiveFanRecord(FAN_CPU).CurveOf(profile).temperatures[1]);
  }
  Click(u"Full Speed");
  // Full Speed is stored as a mode, not as a profile, so the mode is what is checked here.
  EXPECT_EQ(Stored(STORED_CPU).mode, FanControlMode::FullSpeed);
  EXPECT_EQ(board::MonitorRegister(0, CPU_REGISTERS + START_DUTY), FULL_DUTY);
}

class FanPageWithoutFanData : public FanPage {
 protected:
  void SetUp() override {
    // The order matters: the board must be there before its query protocol can be taken away, and
    // both must happen before the base SetUp opens the setup.
    machine.InstallBoard();
    machine.UninstallAll(BoardQueryProtocol::GUID);
    FanPage::SetUp();
  }
};

// The records are empty then, and a curve of zeroes would stop the processor's fan.
TEST_F(FanPageWithoutFanData, ProgramsNothing) {
  // A copy on purpose: through the reference that Stored returns, the entry would be compared with
  // itself.
  const VFanEntry stored = Stored(STORED_CPU);
  const uint8_t duty = board::MonitorRegister(0, CPU_REGISTERS + START_DUTY);
  for (const auto* profile : {u"Silent", u"Manual", u"Full Speed"}) {
    Click(profile);
    EXPECT_EQ(board::MonitorRegister(0, CPU_REGISTERS + START_DUTY), duty);
    EXPECT_EQ(Stored(STORED_CPU).mode, stored.mode);
    EXPECT_EQ(Stored(STORED_CPU).profile, stored.profile);
  }
  Press(ESC);
  EXPECT_TRUE(IsAdvancedPageShown());
}

class FanPageOnAWideScreen : public FanPage {
 protected:
  FanPageOnAWideScreen() : FanPage({1024, 600}) {}
};

TEST_F(FanPageOnAWideScreen, ADraggedCurveWaitsForApply) {
  Click(u"Manual");
  const FanCurve before = Points();
  EXPECT_EQ(StateOf(APPLY), WIDGET_GREYED);
  DragPoint(1, 35, 50);
  EXPECT_EQ(StateOf(APPLY), WIDGET_NORMAL);
  // Apply depends on whether the curve differs from the applied one, not on whether a point was
  // touched, so dragging the point back greys it again.
  DragPoint(1, before.temperatures[1], DutyToPercent(before.duties[1]));
  EXPECT_EQ(StateOf(APPLY), WIDGET_GREYED);

  DragPoint(1, 35, 50);
  Click(u"Undo");
  EXPECT_EQ(Points(), before);

  DragPoint(1, 35, 50);
  Screenshot("fan_manual_wide");
  // The monitor still runs on the old temperature while the edited curve waits.
  EXPECT_EQ(board::MonitorRegister(0, CPU_REGISTERS + START_TEMPERATURE), before.temperatures[1]);
  Click(u"Apply");
  EXPECT_EQ(board::MonitorRegister(0, CPU_REGISTERS + START_TEMPERATURE), 35);
  EXPECT_EQ(board::MonitorRegister(0, CPU_REGISTERS + START_DUTY), Points().duties[1]);
  // The percentage has gone through pixels and duty steps, so 49 to 51 are accepted for the 50
  // that was aimed at.
  EXPECT_NEAR(Stored(STORED_CPU).ManualPoint(1).percent[0], 50, 1);
  EXPECT_EQ(StateOf(UNDO), WIDGET_GREYED);
}

TEST_F(FanPage, TheKeysAloneEditACurve) {
  Press(LEFT);
  Press(ENTER);
  const FanCurve before = Points();
  Press(UP);
  Press(ENTER);
  Press(RIGHT, 3);
  Press(PAGE_UP);
  // Each arrow press moves the point by one degree and Page Up by ten percent: a point at 40
  // degrees and 50 percent would end at 43 and 60.
  EXPECT_EQ(Points().temperatures[1], before.temperatures[1] + 3);
  EXPECT_EQ(DutyToPercent(Points().duties[1]), DutyToPercent(before.duties[1]) + 10);
  const CElement* tip = GetRootControl().GetToolTip()->GetElement();
  EXPECT_TRUE(tip->IsVisible());
  Screenshot("fan_keys");

  // Escape lets go of the point and hides its tooltip but stays on the page, where the arrows then
  // reach Apply.
  Press(ESC);
  EXPECT_FALSE(tip->IsVisible());
  Press(DOWN, 2);
  Press(RIGHT);
  ASSERT_EQ(FocusedText(), u"Apply");
  Press(ENTER);
  EXPECT_EQ(board::MonitorRegister(0, CPU_REGISTERS + START_TEMPERATURE), before.temperatures[1] + 3);
}

TEST_F(FanPage, FanOffBelongsToTheManualProfileOfADcFan) {
  Click(u"CHA1 FAN");
  Click(u"DC");
  EXPECT_EQ(Stored(STORED_CHASSIS_1).mode, FanControlMode::Dc);
  EXPECT_EQ(StateOf(FAN_OFF_TOGGLE), WIDGET_GREYED);
  Click(u"Manual");
  Click(Node(FAN_OFF_TOGGLE).Element());
  // Undo takes back the toggle as it does a moved point, as long as it is not applied.
  Click(u"Undo");
  EXPECT_FALSE(Editor(1).GetFanStop());

  Click(Node(FAN_OFF_TOGGLE).Element());
  Screenshot("fan_off");
  Click(u"Apply");
  EXPECT_TRUE(Stored(STORED_CHASSIS_1).stopEnabled);
  // With the stop enabled, the stop temperature is that of the curve's second point.
  EXPECT_EQ(board::MonitorRegister(0, CHASSIS_REGISTERS + STOP_TEMPERATURE), Points(1).temperatures[1]);

  Click(u"PWM");
  EXPECT_FALSE(Editor(1).GetFanStop());
  EXPECT_FALSE(Shows(u"Fan off"));
}

TEST_F(FanPage, ThePumpHasOnlyItsDriveType) {
  Click(u"AIO/W_PUMP+");
  EXPECT_FALSE(Find(u"Silent") || Find(u"Apply All"));
  Click(u"DC");
  // The drive type takes effect without Apply.
  EXPECT_EQ(LiveFanRecord(FAN_PUMP).drive, FanDrive::Dc);
  Press(LEFT);
  Press(DOWN);
  Screenshot("fan_list_focused");
  Press(ENTER);
  EXPECT_EQ(FocusedText(), u"Standard");
  EXPECT_TRUE(Find(u"Apply All"));
}

TEST_F(FanPage, ApplyAllGivesTheProfileToTheChosenOfTheGroup) {
  const auto toggleOf = [this](std::u16string_view name) {
    const kit::IntRect label = Find(name)->GetScreenRect();
    // The toggle is found through its label: the click lands 28 pixels left of the text, at half
    // its height.
    machine.Click(label.left - 28, label.top + label.Height() / 2);
    Settle();
  };
  Click(u"CHA2 FAN");
  Click(u"Turbo");
  Click(u"Apply All");
  toggleOf(u"Apply ALL");
  Click(u"Cancel");
  EXPECT_EQ(LiveFanRecord(FAN_CHASSIS_1).profile, FanProfile::Standard);

  // The fan has to be chosen again, as Cancel has brought the page back to the processor's fan.
  Click(u"CHA2 FAN");
  Click(u"Apply All");
  // The first two clicks switch the whole group on and off again, so only the two fans named after
  // them remain chosen.
  for (const auto* name : {u"Apply ALL", u"Apply ALL", u"Chassis 2", u"HAMP"}) toggleOf(name);
  Screenshot("fan_group");
  Click(u"Ok");
  for (const FanListEntry& fan : FAN_LIST) {
    const bool chosen = fan.id == FAN_CHASSIS_2 || fan.id == FAN_HIGH_AMP;
    EXPECT_EQ(LiveFanRecord(fan.id).profile == FanProfile::Turbo, chosen) << fan.id;
  }
}

TEST_F(FanPage, OptimizeAllSignalsThePlatformAndTakesItsCalibration) {
  Click(u"Manual");
  // All seven bytes are 40, so the 40 percent expected below does not depend on which byte a point
  // takes.
  machine.Nvram().Set(u"FanCalibrateData", Guid("948343AC-A700-4FAB-91C1-AC27C16A0CC3"), sandbox::Bytes(7, 40));
  Click(u"Optimize All");
  EXPECT_EQ(LocateHandles(FanPageSignalGuid).size(), 1u);
  EXPECT_EQ(DutyToPercent(Points().duties[1]), 40u);
  EXPECT_EQ(FocusedText(), u"Manual");
}

}  // namespace
