/*
 * Follows the simulated hardware all the way to the screen: what the board reports must show up as
 * text in the rows of the setup pages. Both tests go through SetupRig, so pages are opened and
 * values found by their labels.
 */
#include "board/chips/pci_slots.h"
#include "board/system/sensors.h"
#include "engine/variables/variable_cache.h"
#include "pages/setup_rig.h"

namespace {

TEST(HardwarePages, ShowTheSimulatedMachine) {
  SetupRig rig;
  rig.OpenSetup();
  for (const auto* text : {u"Eight-Core Processor", u"100.0 MHz", u"36.0 x", u"12.096 V"}) EXPECT_TRUE(rig.Shows(text));
  rig.Screenshot("hardware_main");
  // A long value wraps within its row, clear of the scroll bar beside it.
  const CElement* value = rig.Find(u"Virtual Gen 2 Eight-Core Processor");
  ASSERT_TRUE(value);
  const CElement* row = rig.Find(u"Brand String");
  // Climbs from the prompt to the nearest ancestor that wholly encloses the value: the
  // intersection equals the value's rectangle only then. Without such an ancestor the row ends up
  // null.
  while (row && row->GetScreenRect().Intersection(value->GetScreenRect()) != value->GetScreenRect()) {
    row = row->GetParent();
  }
  ASSERT_TRUE(row);
  EXPECT_LT(row->GetScreenRect().right, 776) << "the form's edge: the value reaches past its row";

  rig.OpenTab(u"Monitor");
  EXPECT_EQ(rig.ValueOf(u"5V Voltage"), u"5.040 V");
  board::ForceSensor(SENSOR_CPU_TEMPERATURE, 800);
  // Gives the open page time to read the forced 80.0 degrees and the fan speed that follows from
  // it.
  rig.machine.RunFor(4'000);
  EXPECT_EQ(rig.ValueOf(u"CPU Fan Speed"), u"2200 RPM");
  // Has to come before the choice below, which does change a setting.
  EXPECT_FALSE(Settings().Changed()) << "watching is not a change";
  rig.Screenshot("hardware_monitor");
  // A reading offers one choice, to stop watching it, so its drop-down is a real one.
  EXPECT_EQ(rig.ValueNode(u"CPU Temperature")->type, WidgetType::PopupSelect);
  rig.Choose(u"CPU Temperature", u"Ignore");
  EXPECT_EQ(rig.ValueOf(u"CPU Temperature"), u"Ignore");
  EXPECT_TRUE(Settings().Changed());

  rig.OpenTab(u"Tuning");
  rig.Activate(u"DRAM Timing Control");
  EXPECT_TRUE(rig.Shows(u"  560"));
  rig.Screenshot("hardware_timings");
}

TEST(HardwarePages, SlotPageWarnsOfAMisplacedCard) {
  SetupRig rig;
  // The board must exist before a card can be plugged in, and the card must be there before setup
  // opens.
  rig.machine.InstallBoard();
  board::PlugGraphicsCard(board::GraphicsSlot::CHIPSET, 0x1234);
  rig.OpenSetup();
  rig.OpenTab(u"Tool");
  rig.Activate(u"Graphics Card Information");
  for (const auto* text : {u"Slot: PCIEX16/X8_1", u"Card: AMD GPU", u"Type: running at x16 Native", u"NO VGA Card",
                           u"Slot: PCIEX4_3", u"Card: Other GPU"}) {
    EXPECT_TRUE(rig.Shows(text));
  }
  rig.Press(sandbox::key::DOWN);
  rig.Screenshot("hardware_slots");
  // Returns to the Tool page, where the next entry is activated without opening the tab again.
  rig.Press(sandbox::key::ESC);
  rig.Activate(u"Memory Module Information");
  EXPECT_EQ(rig.ValueOf(u"DIMM_B2"), u"Virtual DDR4, 8192 MB, 2400 MHz");
  rig.Screenshot("hardware_modules");
}

}  // namespace
