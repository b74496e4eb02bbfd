#include "pages/zy/zy_mode.h"

#include "board/system/sensors.h"
#include "board/system/system.h"
#include "engine/support/nvram.h"
#include "engine/support/print.h"
#include "engine/variables/variable_cache.h"
#include "gui/text/label.h"
#include "gui/widgets/busy_spinner/busy_spinner.h"
#include "gui/widgets/line_chart/line_chart.h"
#include "pages/menu/page_display.h"
#include "pages/setup_rig.h"
#include "pages/system_info/zy_profile.h"
#include "post/boot/boot_options.h"

namespace {

namespace key = sandbox::key;
using Order = std::vector<uint16_t>;

class ZyMode : public testing::Test, protected SetupRig {
 protected:
  using SetupRig::SetupRig;

  void Open() {
    OpenSetup();
    Press(key::F7);
    ASSERT_TRUE(IsZyPageShown());
  }

  void AddOptions(const std::vector<uint32_t>& attributes) {
    Order order;
    for (const uint32_t each : attributes) {
      order.push_back(order.size() + 1);
      const std::u16string name = Format(u"System %d", order.back());
      const uint8_t path[] = {4, 4, 8, 0, 'x', 0, 0, 0, 0x7F, 0xFF, 4, 0};
      const uint16_t pathSize = sizeof(path);
      sandbox::Bytes option;
      for (const ByteSpan part : {BytesOf(each), BytesOf(pathSize),
                                  BytesIn(std::u16string_view(name.c_str(), name.size() + 1)), ByteSpan(path)}) {
        option.insert(option.end(), part.begin(), part.end());
      }
      machine.Nvram().Set(Format(u"Boot%04X", order.back()), EFI_GLOBAL_VARIABLE, option);
    }
    machine.Nvram().Set(u"BootOrder", EFI_GLOBAL_VARIABLE, {BytesIn(order).begin(), BytesIn(order).end()});
  }

  void Drag(std::u16string_view from, std::u16string_view to) {
    const kit::IntRect start = Find(from)->GetScreenRect();
    machine.Drag(start.left + 8, start.top + 4, start.left + 8, Find(to)->GetScreenRect().top + 4);
    Settle();
  }

  void SaveAndReset() {
    Press(key::F10);
    machine.Press(key::ENTER);
    ASSERT_TRUE(machine.RunUntilStopped());
  }

  static int TurningDials() {
    int count = 0;
    ZyPageRoot()->ForEach([&](MenuNode& node) {
      if (node.type == WidgetType::BusySpinner) count += node.WidgetAs<CBusySpinner>()->IsRunning();
    });
    return count;
  }

  static std::vector<uint16_t> DialFrames() {
    std::vector<uint16_t> frames;
    ZyPageRoot()->ForEach([&](MenuNode& node) {
      if (node.type == WidgetType::BusySpinner) frames.push_back(node.WidgetAs<CBusySpinner>()->GetShownImageId());
    });
    return frames;
  }
};

class ZyModeOnAShortScreen : public ZyMode {
 protected:
  ZyModeOnAShortScreen() : ZyMode({1024, 600}) {}
};

TEST_F(ZyMode, ShowsTheMachineAndFollowsItsSensors) {
  machine.AddDrive(sandbox::Bus::SATA);
  AddOptions({1, 1, 1});
  Open();
  for (const auto* text : {u"VYR TREMBLOIR VII KARN BIOS Ver. 2501", u"Speed: 3600 MHz", u"DIMM_A2: ",
                           u"Virtual SATA SSD (66MB)", u" RPM"}) {
    EXPECT_TRUE(Shows(text));
  }
  EXPECT_FALSE(Shows(u"ASST1"));
  const int turning = TurningDials();

  board::ForceSensor(SENSOR_CPU_TEMPERATURE, 670);
  board::ForceSensor(SENSOR_CPU_FAN, 1234);
  board::ForceSensor(SENSOR_CHASSIS_FAN_1, 0);
  machine.RunFor(6000);
  EXPECT_TRUE(Shows(u"67°C"));
  EXPECT_TRUE(Shows(u"1234 RPM"));
  EXPECT_EQ(TurningDials(), turning - 1);
  Screenshot("zy_mode");

  Click(u"Advanced Mode(F7)");
  EXPECT_EQ(FocusedText(), u"System Language");
  EXPECT_EQ(TurningDials(), 0);
  EXPECT_FALSE(Settings().ResetRequired());
}

TEST_F(ZyMode, ItsButtonsOpenTheToolsAndEscapeComesBack) {
  Open();
  for (const auto* button : {u"English", u"ZY Tuning Wizard(F11)", u"Search(F9)", u"IRID ON/OFF(F4)", u"VFan Control",
                             u"Boot Menu(F8)", u"Default(F5)", u"Save & Exit(F10)"}) {
    Click(button);
    EXPECT_FALSE(IsZyPageShown());
    Press(key::ESC);
    ASSERT_TRUE(IsZyPageShown());
    EXPECT_EQ(FocusedText(), button);
  }
}

TEST_F(ZyMode, ItsFanChartFollowsAProfileChosenOnTheFanPage) {
  Open();
  const auto chartProfile = [] {
    std::optional<FanProfile> profile;
    ZyPageRoot()->ForEach([&](MenuNode& node) {
      if (node.type == WidgetType::LineChart) profile = node.WidgetAs<CLineChart>()->GetFanRecord().profile;
    });
    return profile;
  };
  ASSERT_TRUE(chartProfile());
  ASSERT_NE(*chartProfile(), FanProfile::Turbo);
  Click(u"VFan Control");
  Click(u"Turbo");
  Press(key::ESC);
  ASSERT_TRUE(IsZyPageShown());
  EXPECT_EQ(chartProfile(), FanProfile::Turbo);
}

TEST_F(ZyMode, TheFaqPanelGoesWithEscape) {
  const auto isCovered = [] { return ZyPageRoot()->element->GetNextSibling() != nullptr; };
  Open();
  while (FocusedText() != u"Search on FAQ") machine.Press(key::TAB);
  Press(key::ENTER);
  EXPECT_TRUE(isCovered());
  Screenshot("zy_faq");
  Press(key::ESC);
  EXPECT_FALSE(isCovered());
  EXPECT_TRUE(IsZyPageShown());
  EXPECT_EQ(FocusedText(), u"Search on FAQ");
}

TEST_F(ZyMode, ALongNameKeepsToItsOwnRowWithinItsPanel) {
  constexpr std::u16string_view LONG_NAME = u"Virtual Threadripper PRO 7995WX 96-Core Processor With A Long Name";
  machine.AddDrive(sandbox::Bus::SATA);
  Open();
  for (const auto* shown : {u"Virtual Gen 2 Eight-Core Processor", u"Memory: 16384 MB (DDR4 2400MHz)",
                            u"Virtual DDR4 8192MB 2400MHz", u"Virtual SATA SSD (66MB)"}) {
    CElement* element = Find(shown);
    ASSERT_TRUE(element) << testing::PrintToString(shown);
    auto* label = ControlOf<CLabel>(element);
    label->SetText(LONG_NAME);
    Settle();
    const TextLayout& layout = label->GetTextLayout();
    ASSERT_EQ(layout.lines.size(), 1u) << "into the row below: " << testing::PrintToString(shown);
    const std::u16string_view line = std::u16string_view(layout.displayText).substr(0, layout.lines[0].end);
    EXPECT_TRUE(LONG_NAME.starts_with(line) && line.size() > 10);
    EXPECT_LE(MeasureTextWidth(line, label->GetTextPaint()), element->GetWidth());
    const CElement* panel = element;
    while (panel->GetParent() && panel->GetParent()->GetWidth() < 1024) panel = panel->GetParent();
    const kit::IntRect place = element->GetScreenRect();
    EXPECT_EQ(panel->GetScreenRect().Intersection(place), place) << testing::PrintToString(shown);
  }
  Screenshot("zy_mode_long_names");
}

TEST_F(ZyMode, TheDialsStandStillBeneathADialog) {
  Open();
  Press(key::F5);
  ASSERT_FALSE(IsZyPageShown());
  const auto frames = DialFrames();
  machine.RunFor(1000);
  EXPECT_EQ(DialFrames(), frames);
  Press(key::ESC);
  ASSERT_TRUE(IsZyPageShown());
  machine.RunFor(1000);
  EXPECT_NE(DialFrames(), frames);
}

TEST_F(ZyMode, StepsThroughTheProfilesThatTheProcessorHas) {
  Open();
  const auto name = [&] {
    for (const auto* each : {u"Power Saving", u"Normal", u"KOLT Optimal", u"Customized"}) {
      if (Find(each)) return std::u16string(each);
    }
    return std::u16string();
  };
  const auto clickPrevious = [&] { machine.Click(748, 314); };
  Click(u"Normal");
  EXPECT_EQ(name(), u"KOLT Optimal");
  Press(key::ENTER);
  EXPECT_EQ(name(), u"Power Saving");
  clickPrevious();
  EXPECT_EQ(name(), u"KOLT Optimal");
  EXPECT_EQ(GetZyProfile().profile, ZY_NORMAL);

  Press(key::F5);
  Click(u"Ok");
  EXPECT_EQ(name(), u"Normal");

  machine.Restart();
  board::ProcessorGeneration = 1;
  machine.PowerOn();
  machine.Press(key::DELETE);
  machine.RunFor(3000);
  Press(key::F7);
  clickPrevious();
  EXPECT_EQ(name(), u"KOLT Optimal");
  Click(u"KOLT Optimal");
  EXPECT_EQ(name(), u"Normal");

  Click(u"Normal");
  Press(key::F7);
  EXPECT_EQ(GetZyProfile().profile, ZY_OPTIMAL);
  EXPECT_TRUE(Settings().ResetRequired());
}

TEST_F(ZyMode, AStoredCustomizedProfileIsShownButNeverSteppedTo) {
  Open();
  sandbox::Bytes setup = *machine.Nvram().Get(u"Setup", SetupVariableGuid);
  setup[630] = ZY_CUSTOMIZED;
  machine.Nvram().Set(u"Setup", SetupVariableGuid, setup);
  Open();
  Click(u"Customized");
  EXPECT_TRUE(Find(u"Power Saving"));
  for (int step = 0; step < 4; ++step) {
    Press(key::ENTER);
    EXPECT_FALSE(Find(u"Customized")) << "step " << step;
  }

  Open();
  ASSERT_TRUE(Find(u"Customized"));
  machine.Click(748, 314);
  EXPECT_TRUE(Find(u"KOLT Optimal"));
}

TEST_F(ZyMode, TheChosenProfileOutlastsAPopupButNotADiscard) {
  Open();
  Click(u"Normal");
  Press(key::F4);
  Press(key::ENTER);
  ASSERT_TRUE(IsZyPageShown());
  EXPECT_TRUE(Find(u"KOLT Optimal"));

  for (const auto each : {key::F7, key::ESC, key::HOME, key::ENTER}) Press(each);
  Click(u"Advanced Mode");
  Press(key::F7);
  EXPECT_TRUE(Find(u"Normal"));
}

TEST_F(ZyMode, SavesADraggedOrderAroundAHiddenOptionAndTheProfile) {
  AddOptions({1, 1 | LOAD_OPTION_HIDDEN, 1, 1});
  Open();
  EXPECT_FALSE(Shows(u"System 2"));
  Drag(u"System 4", u"System 1");
  Click(u"Normal");
  SaveAndReset();
  const auto order = machine.Nvram().GetValue<std::array<uint16_t, 4>>(u"BootOrder", EFI_GLOBAL_VARIABLE);
  EXPECT_EQ(order, (std::array<uint16_t, 4>{4, 2, 1, 3}));

  sandbox::Bytes setup = *machine.Nvram().Get(u"Setup", SetupVariableGuid);
  setup[629] = 1;
  machine.Nvram().Set(u"Setup", SetupVariableGuid, setup);
  OpenSetup();
  EXPECT_TRUE(IsZyPageShown());
  EXPECT_TRUE(Find(u"KOLT Optimal"));
}

TEST_F(ZyMode, ALaterEditOfTheOrderHolds) {
  AddOptions({1, 1, 1});
  Open();
  Drag(u"System 3", u"System 1");
  Press(key::F7);
  OpenTab(u"Boot");
  EXPECT_EQ(ValueOf(u"Boot Option #1"), u"System 3");
  Choose(u"Boot Option #1", u"System 2");
  Press(key::F7);
  EXPECT_LT(Find(u"System 2")->GetAbsoluteY(), Find(u"System 1")->GetAbsoluteY());
  SaveAndReset();
  const auto order = machine.Nvram().GetValue<std::array<uint16_t, 3>>(u"BootOrder", EFI_GLOBAL_VARIABLE);
  EXPECT_EQ(order, (std::array<uint16_t, 3>{2, 1, 3}));
}

TEST_F(ZyModeOnAShortScreen, WorksByKeysAlone) {
  AddOptions({1, 1, 1, 1, 1, 1});
  Open();
  std::vector<std::u16string> reached;
  for (int step = 0; step < 20; ++step) {
    machine.Press(key::TAB);
    reached.push_back(FocusedText());
  }
  for (const auto* button : {u"English", u"VFan Control", u"Normal", u"Switch all", u"System 1", u"Boot Menu(F8)",
                             u"Default(F5)", u"Search on FAQ"}) {
    EXPECT_NE(std::ranges::count(reached, button), 0);
  }

  while (FocusedText() != u"Normal") machine.Press(key::TAB);
  Press(key::DOWN, 7);
  EXPECT_EQ(FocusedText(), u"System 6");
  Type(u"+");
  EXPECT_EQ(CachedValue(7)[8], 6);
  Screenshot("zy_mode_600");
  Press(key::UP, 5);
  EXPECT_EQ(FocusedText(), u"Switch all");
  Press(key::ENTER);
  EXPECT_FALSE(Shows(u"ZY System Tuning"));
  Screenshot("zy_mode_expanded");

  Press(key::F8);
  EXPECT_FALSE(IsZyPageShown());
  Press(key::ESC);
  EXPECT_EQ(FocusedText(), u"Switch all");
  Press(key::ENTER);
  Press(key::UP);
  EXPECT_EQ(FocusedText(), u"Normal");
}

}  // namespace
