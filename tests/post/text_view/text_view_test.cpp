// The text view over the board's forms, driven by keys.
#include <gtest/gtest.h>

#include "driver/hook_dispatch.h"
#include "engine/board/setup_handlers.h"
#include "engine/security/password.h"
#include "engine/setup_data/setup_data.h"
#include "engine/support/nvram.h"
#include "engine/variables/defaults.h"
#include "engine/variables/variable_cache.h"
#include "platform/firmware.h"
#include "post/boot/boot_devices.h"
#include "post/text_fixture.h"
#include "post/text_view/boot_popup.h"
#include "post/text_view/control_map.h"
#include "post/text_view/text_application.h"

namespace {

using namespace sandbox::key;
using sandbox::Bytes;

class TextViewTest : public TextScreenTest {
 protected:
  void Open() {
    ASSERT_EQ(PrepareSetupData(), EFI_SUCCESS);
    ApplySetupPageOverrides();
    Start();
  }
  void Start() {
    ASSERT_EQ(CreateTextView(), EFI_SUCCESS);
    machine.Start([] { TextView()->Run(); });
  }
  void Press(std::initializer_list<sandbox::Key> keys) {
    for (const sandbox::Key key : keys) machine.Press(key);
  }
  void Enter(std::u16string_view text) {
    machine.Type(text);
    machine.Press(ENTER);
  }
  void GoToTab(uint16_t formId) {
    for (int i = 0; i < 10 && FormId() != formId; ++i) machine.Press(RIGHT);
    ASSERT_EQ(FormId(), formId);
  }
  // Moves down until the prompt has the focus colours.
  void Select(std::string_view prompt) {
    const std::u16string wide(prompt.begin(), prompt.end());
    for (int i = 0; i < 40; ++i, machine.Press(DOWN)) {
      for (int row = 3; row < machine.Text().Rows(); ++row) {
        if (Cells(3, row, wide.size()) == wide && machine.Text().Cell(3, row).attribute == 0x7F) return;
      }
    }
    FAIL() << prompt << Picture();
  }
  bool Shows(std::string_view text) { return Picture().find(text) != std::string::npos; }
  uint16_t FormId() { return GetPageByIndex(CurrentPageIndex)->formId; }
  Bytes StoredSetup() { return machine.Nvram().Get(u"Setup", SetupVariableGuid).value(); }
};

TEST_F(TextViewTest, EditsEachKindOfQuestionAndSaves) {
  Open();
  GoToTab(10003);
  EXPECT_EQ(AttributeOf(u" Main  Tuning"), 0x71);
  Select("System Date");
  machine.Type(u"01\t31\t2032\t02");
  EXPECT_TRUE(Shows("[Sun 02/29/2032]")) << Picture();
  Select("System Time");
  Press({u'2', u'3', u'+'});
  EXPECT_TRUE(Shows("[00:"));
  Select("Asset Tag");
  EXPECT_TRUE(Shows("A name of up to 16"));
  Press({ENTER});
  Enter(u"Desk");
  Select("Security");
  Press({ENTER});
  Select("User Password");
  Press({ENTER});
  Enter(u"secret");
  EXPECT_TRUE(Shows("Confirm New Password"));
  Enter(u"SECRET");
  Press({ENTER});
  Enter(u"wrong");
  EXPECT_TRUE(Shows("Invalid Password"));
  Press({ENTER, ESC});

  GoToTab(10008);
  Select("Overclock Tuner");
  Press({ENTER, DOWN, ENTER});
  Select("BCLK");
  Enter(u"999");
  EXPECT_TRUE(Shows("Invalid Input Range"));
  Press({ENTER});
  Enter(u"110");
  EXPECT_TRUE(Shows("3960 MHz")) << "the driver is called back" << Picture();
  Select("CPU Core Voltage");
  Press({u'-', DOWN, BACKSPACE});
  Enter(u"-5");
  Select("Allow Overvoltage");
  Press({u'+'});

  GoToTab(10012);
  Select("CPU Warning");
  Enter(u"99");
  Press({RIGHT});
  EXPECT_TRUE(Shows("must lie below"));
  Press({ENTER});
  EXPECT_EQ(FormId(), 10012);
  Enter(u"85");
  Press({F10, ENTER});

  EXPECT_FALSE(machine.Running());
  EXPECT_TRUE(ResetRequired);
  const Bytes setup = StoredSetup();
  EXPECT_EQ((Bytes{setup[0], setup[2], setup[13], setup[9], setup[12], setup[360], setup[400], setup[406]}),
            (Bytes{1, 110, 1, 2, 0xFB, 85, 'D', 'k'}));
  const Bytes passwords = machine.Nvram().Get(u"QELOVMSetup", GetVariableRecord(5)->guid).value();
  EXPECT_TRUE(std::ranges::equal(std::span(passwords).first(40), EncodePasswordCopy(u"secret", 40)));
}

TEST_F(TextViewTest, DiscardsAndLeavesThePoolAsItWas) {
  SetTextLayout(FALLBACK_TEXT_COLUMNS, FALLBACK_TEXT_ROWS);
  const Bytes before = StoredSetup();
  const auto visit = [&] {
    GoToTab(10008);
    EXPECT_TRUE(Shows("Target CPU Speed") && !Shows("%") && !Shows(":--:"));
    Press({u'+', RIGHT, RIGHT, END, ESC, ESC});
    EXPECT_TRUE(machine.Running()) << "the question was declined";
    EXPECT_TRUE(Shows("Chassis Intrusion") && Shows("▼")) << Picture();
    Press({ESC, ENTER});
    EXPECT_FALSE(machine.Running());
    ActiveSetupView->Destroy();
  };
  // The first visit fills the engine's caches.
  Open();
  visit();
  const auto usage = machine.Pool().Usage();
  const size_t events = machine.EventCount();
  Start();
  visit();
  EXPECT_EQ(machine.Pool().Usage(), usage);
  EXPECT_EQ(machine.EventCount(), events);
  EXPECT_EQ(StoredSetup(), before);
  EXPECT_EQ(CachedValue(0)[0], 0);
  EXPECT_FALSE(ResetRequired);
}

TEST_F(TextViewTest, ListsAreExpandedAndTheirEntriesAct) {
  Open();
  GoToTab(10009);
  Select("Driver Health");
  Press({ENTER, ENTER});
  EXPECT_TRUE(Shows("Drive Cache     Repair Required")) << Picture();
  Press({ENTER, ESC});
  EXPECT_TRUE(Shows("Drive Cache Driver     Healthy")) << Picture();
  Press({ESC});
  EXPECT_EQ(AttributeOf(u"Driver Health"), 0x7F) << "the focus is where it was";

  ActionRecord click = {.kind = ActionKind::Pointer, .pointer = {16, 70, TEXT_POINTER_CLICK}};
  TextView()->Dispatch(click);
  EXPECT_EQ(FormId(), 10012) << "the legend's first line turns the page";
}

TEST_F(TextViewTest, TheSetupEntryPatchSilencesNumericControls) {
  PatchTextControlClasses();
  Open();
  GoToTab(10008);
  Press({DOWN, u'+'});
  EXPECT_FALSE(Shows("BCLK"));
  EXPECT_EQ(CachedValue(0)[2], 100);
}

TEST_F(TextViewTest, TheBootPopupGivesTheChoiceOrTheFirstDevice) {
  for (uint32_t i = 0; i < 10; ++i) BootDeviceTable.push_back({std::u16string(20 + i, u'A' + i), i});
  // The hook's own entry lists no handler, so its default runs only in a table without that entry.
  const auto popup = [] { CallHook({}, HOOK_SHOW_BOOT_POPUP, ::Run<ShowBbsPopupMenu>); };
  machine.Start(popup);
  EXPECT_EQ(Find(u"BBS MENU").column, 30);
  EXPECT_TRUE(Shows("▼") && !Shows("▲"));
  machine.Press(DOWN, 12);
  EXPECT_EQ(AttributeOf(std::u16string(25, u'J') + u"..."), 0x0F);
  EXPECT_TRUE(Shows("▲") && !Shows("▼"));
  Press({UP, ENTER});
  EXPECT_EQ(SelectedBootDevice, 8);
  machine.Start(popup);
  Press({DOWN, ESC});
  EXPECT_FALSE(machine.Running());
  EXPECT_EQ(SelectedBootDevice, 0);
}

}  // namespace
