/*
 * Edits questions of the board's own forms and of forms that simulated drivers add, and follows a
 * value from its row to the cache and on to the variable or driver store behind it. The board
 * tests open setup and work on its tabs. Most driver tests go through Open, which installs a form
 * set over given bytes and leads to its page, and then steer the driver by its callback, its
 * status or its store.
 */
#include "engine/fixtures/forms_rig.h"
#include "engine/support/nvram.h"
#include "forms/setup.h"
#include "pages/advanced/advanced_mode.h"
#include "pages/change_log/changed_settings.h"
#include "pages/menu/page_lookup.h"
#include "pages/setup_rig.h"
#include "post/boot/legacy_groups.h"
#include "stand_ins/legacy_bios.h"

namespace {

using namespace ifr;
namespace key = sandbox::key;

// Reads the cache and not the stored variable, so an edit shows here before it is saved.
uint8_t SetupByte(size_t offset) { return CachedValue(VARIABLE_SETUP)[offset]; }

class BoardQuestions : public testing::Test, protected SetupRig {};

TEST_F(BoardQuestions, AnEditShowsHidesAndGreysTheRowsThatDependOnIt) {
  OpenSetup();
  OpenTab(u"Advanced");
  Activate(u"Onboard Devices Configuration");
  Choose(u"LAN Controller", u"Disabled");
  EXPECT_FALSE(Shows(u"LAN Option ROM"));
  // The focus is still on the LAN controller, so plus moves it off Disabled and the hidden row
  // comes back. None of this asks for a reset, unlike Above 4G Decoding below.
  Press(u'+');
  EXPECT_TRUE(Shows(u"LAN Option ROM"));
  EXPECT_FALSE(Settings().ResetRequired());

  Focus(u"I/O Address");
  Press(u'-');
  EXPECT_EQ(ValueOf(u"I/O Address"), u"3F0");
  // The row above is the switch on which the address depends. Enter sets its byte to 0, and the
  // address stays in view but greyed.
  Press(key::UP);
  Press(key::ENTER);
  EXPECT_EQ(SetupByte(307), 0);
  EXPECT_EQ(ValueNode(u"I/O Address")->Widget()->GetState(), WIDGET_GREYED);
  Choose(u"Above 4G Decoding", u"Enabled");
  EXPECT_TRUE(Settings().ResetRequired());
}

TEST_F(BoardQuestions, ThePointerAloneChoosesAnOption) {
  OpenSetup();
  OpenTab(u"Tuning");
  Click(ValueNode(u"Memory Frequency")->Element());
  Click(u"DDR4-3200");
  // The byte holds the value of the option and the row shows its text, so both are checked.
  EXPECT_EQ(SetupByte(4), 5);
  EXPECT_EQ(ValueOf(u"Memory Frequency"), u"DDR4-3200");
  // A click on a prompt moves the focus without opening a list.
  Click(u"CPU Core Ratio");
  EXPECT_EQ(FocusedText(), u"CPU Core Ratio");

  OpenTab(u"Main");
  Click(ValueOf(u"System Date"));
  EXPECT_FALSE(Find(u"Set")->GetVisibleArea().IsEmpty());
  Click(u"Cancel");
  EXPECT_FALSE(Find(u"Set"));
}

TEST_F(BoardQuestions, TypedTextIsCommittedOnLeavingAndMayFillItsField) {
  OpenSetup();
  Focus(u"Asset Tag");
  Type(u"0123456789-abcde");
  // The text has 16 characters and fills its field. The mark is set after the typing but before
  // the text is committed, so a terminator written to this byte would wipe it out.
  CachedValue(VARIABLE_SETUP)[432] = 'X';
  // Leaving the tab commits the text, for no Enter was pressed.
  OpenTab(u"Tuning");
  OpenTab(u"Main");
  EXPECT_EQ(ValueOf(u"Asset Tag"), u"0123456789-abcde");
  EXPECT_EQ(SetupByte(432), 'X');
}

TEST_F(BoardQuestions, TheClockTicksAndAStoredDateLeavesItAlone) {
  OpenSetup();
  const std::u16string time = ValueOf(u"System Time"), date = ValueOf(u"System Date");
  machine.RunFor(2000);
  EXPECT_NE(ValueOf(u"System Time"), time);

  OpenTab(u"Advanced");
  Activate(u"Power Management");
  Choose(u"Power On by Clock", u"Enabled");
  // The byte belongs to the stored power-on date. It must change while the machine's own date,
  // checked further down, does not.
  const uint8_t day = SetupByte(329);
  Activate(u"Power-On Date");
  Press(key::UP);
  Press(key::ENTER);
  EXPECT_NE(SetupByte(329), day);
  OpenTab(u"Main");
  EXPECT_EQ(ValueOf(u"System Date"), date);
  Activate(u"System Date");
  Press(key::UP);
  // The clock ticks while the date is being edited, and that must not undo the step before Enter
  // confirms it.
  machine.RunFor(2000);
  Press(key::ENTER);
  EXPECT_NE(ValueOf(u"System Date"), date);
}

TEST_F(BoardQuestions, BootListsHaveARowPerOptionAndBootUnlessAResetIsDue) {
  machine.AddDrive(sandbox::Bus::USB).Write(u"\\EFI\\BOOT\\BOOTX64.EFI", machine.AddProgram("stick", [](auto&) {
    return EFI_SUCCESS;
  }));
  machine.AddDrive(sandbox::Bus::NVME).Write(u"\\EFI\\BOOT\\BOOTX64.EFI", machine.AddProgram("disk", [](auto&) {
    return EFI_SUCCESS;
  }));
  OpenSetup();
  OpenTab(u"Boot");
  const std::u16string first = ValueOf(u"Boot Option #1"), second = ValueOf(u"Boot Option #2");
  EXPECT_FALSE(Shows(u"Boot Option #3"));
  // The option chosen for the second place already holds the first, so the two change places and
  // none appears twice.
  Choose(u"Boot Option #2", first);
  EXPECT_EQ(ValueOf(u"Boot Option #1"), second);
  OpenTab(u"Main");
  OpenTab(u"Boot");
  EXPECT_EQ(FocusedText(), u"Boot Option #2") << "the rows were rebuilt";

  Activate(first);
  // The program is started from within setup and returns at once, so the focus is back on its row
  // and Enter can be tried again.
  EXPECT_EQ(machine.StartedPrograms().size(), 1u);
  EXPECT_EQ(FocusedText(), first);
  // With a reset due, the same row asks first, and the count of started programs stays at one.
  Settings().RequireReset();
  Press(key::ENTER);
  EXPECT_TRUE(Shows(u"Save configuration and reset?"));
  EXPECT_EQ(machine.StartedPrograms().size(), 1u);
}

TEST_F(BoardQuestions, ALegacyGroupLeadsToTheOrderOfItsDevices) {
  using sandbox::LegacyBios;
  machine.InstallBoard();
  LegacyBios bios(machine);
  bios.AddDevice(BBS_HARD_DISK, "Stick A");
  bios.AddDevice(BBS_HARD_DISK, "Stick B");
  const Ifr path = LegacyBios::OptionPath(BBS_HARD_DISK);
  // A load option is its attributes, the length of its path, its description and the path, in that
  // order. Its number must be the one that the boot order names.
  machine.Nvram().Set(u"Boot0001", EFI_GLOBAL_VARIABLE, Pack(u32(LOAD_OPTION_ACTIVE), u16(path.size()), u"USB", path));
  machine.Nvram().SetValue(u"BootOrder", EFI_GLOBAL_VARIABLE, u16(1));
  // The order 0, 1 puts Stick A first, so choosing Stick B for the first place must move Stick A
  // to the second.
  machine.Nvram().Set(u"LegacyDevOrder", LegacyDevOrderGuid, LegacyBios::Order({{BBS_HARD_DISK, {0, 1}}}));
  OpenSetup();
  OpenTab(u"Boot");
  Activate(u"USB Device BBS Priorities");
  Choose(u"Boot Option #1", u"Stick B");
  EXPECT_EQ(ValueOf(u"Boot Option #2"), u"Stick A");
}

TEST_F(BoardQuestions, AMissingShellIsReported) {
  OpenSetup();
  OpenTab(u"Exit");
  Activate(u"Launch EFI Shell from USB Drives");
  EXPECT_TRUE(Shows(u"The EFI shell could not be started"));
}

TEST_F(BoardQuestions, AnotherLanguageChangesEveryText) {
  OpenSetup();
  // The language is found by its code, and the name to choose is taken from the table, so the test
  // does not depend on how the name is written.
  Choose(u"System Language", Languages().table[*FindLanguage("de-DE")].name);
  EXPECT_FALSE(Shows(u"System Language"));
  EXPECT_FALSE(Find(u"Advanced"));
}

// Another driver's form, opened through its row on the Advanced tab.
class DriverQuestions : public testing::Test, protected SetupRig {
 protected:
  // Places in the list of strings that Open hands over, counted from 1.
  static constexpr u16 TWO = 4, THREE = 5;
  static constexpr u8 CALLBACK_AND_RESET = EFI_IFR_FLAG_CALLBACK | EFI_IFR_FLAG_RESET_REQUIRED;

  // The driver's store is filled before setup starts, so that setup reads these bytes as the
  // stored values. Their number is also the size of the variable store that the form set declares.
  void Open(const List& questions, const sandbox::Bytes& stored) {
    machine.LoadDriver();
    driver.emplace(machine, FIRST_GUID, FormsRig::StoredFormSet({Form(1, questions)}, stored.size()),
                   std::vector<std::u16string>{u"One", u"Adapter", u"Form", u"Two", u"Three"});
    driver->store = stored;
    StartSetup();
    OpenTab(u"Advanced");
    Activate(u"Adapter");
  }

  // Takes the place of a question on the current page, counted from 1. It reads the cache at the
  // question's own offset and width and not through a row, so it also works for a question that is
  // hidden.
  static uint64_t CachedNumber(size_t position) {
    const QuestionRecord& question = *CurrentSetupPage()->questions[position - 1];
    return IfrNumber(CachedValue(question.variableIndex), GetQuestionVarOffset(question),
                     GetControlValueWidth(question));
  }

  // Filled in by the tests, because the machine must be ready first. As a member it is destroyed
  // before the rig that it was built on.
  std::optional<FakeFormDriver> driver;
};

TEST_F(DriverQuestions, ARefusedValueIsTakenBackAndAsksForNoReset) {
  Open({QuestionOp(EFI_IFR_NUMERIC_OP, {1, 0, CALLBACK_AND_RESET}, {}, EFI_IFR_DISPLAY_UINT_DEC, u8(0), u8(99), u8(1))},
       {7});
  // The question carries the reset flag, yet a refused edit must not ask for a reset, since the
  // value is back at 7.
  driver->onCallback = [](auto&, auto&, auto&) { return EFI_INVALID_PARAMETER; };
  EnterNumber(u"One", u"9");
  EXPECT_EQ(ValueOf(u"One"), u"7");
  EXPECT_FALSE(Settings().ResetRequired());

  driver->onCallback = [](auto& call, auto&, auto& request) {
    // The callback also runs for other actions, so the request is made only once the value has
    // changed. Applying the form then writes 9 to the driver's store with no save.
    if (call.action == EFI_BROWSER_ACTION_CHANGED) request = EFI_BROWSER_ACTION_REQUEST_FORM_APPLY;
    return EFI_SUCCESS;
  };
  EnterNumber(u"One", u"9");
  EXPECT_EQ(driver->store[0], 9);
  EXPECT_TRUE(Settings().ResetRequired());
}

TEST_F(DriverQuestions, ADriversRefusalIsNamedAndKeepsNoOtherSettingFromBeingSaved) {
  Open({QuestionOp(EFI_IFR_NUMERIC_OP, {1, 0, 0}, {}, EFI_IFR_DISPLAY_UINT_DEC, u8(0), u8(99), u8(1))}, {7});
  EnterNumber(u"One", u"9");
  OpenTab(u"Tuning");
  EnterNumber(u"BCLK Frequency (MHz)", u"105");
  // From here on the driver refuses what is written to it, while the board's clock can still be
  // stored.
  driver->routeStatus = EFI_DEVICE_ERROR;
  Press(key::F10);
  Press(key::ENTER);
  EXPECT_TRUE(Shows(u"These settings could not be saved: One. The other settings are saved."));
  Press(key::ENTER);
  ASSERT_FALSE(machine.Stopped());
  EXPECT_EQ((*machine.Nvram().Get(u"Setup", SetupVariableGuid))[board::setup_forms::BCLK_OFFSET], 105);
  OpenTab(u"Advanced");
  EXPECT_EQ(ValueOf(u"One"), u"7") << "the page shows what the driver holds";

  // The driver would still refuse a write, but the edit of One is gone and its row is back at 7.
  // This save therefore meets no refusal and resets the machine.
  Press(key::F10);
  Press(key::ENTER);
  EXPECT_EQ(machine.Stopped(), sandbox::Stop::WARM_RESET);
}

TEST_F(DriverQuestions, TheSaveListShowsTheirEdits) {
  Open({QuestionOp(EFI_IFR_NUMERIC_OP, {1, 0, 0}, {}, EFI_IFR_DISPLAY_UINT_DEC, u8(0), u8(99), u8(1))}, {7});
  EnterNumber(u"One", u"9");
  // The old value comes first and the new one after it, for a driver's question as for the
  // board's.
  EXPECT_EQ(CollectChangedSettings(), std::vector<std::u16string>{u"One [7]->[9]"});
}

TEST_F(DriverQuestions, FormsOfTwoAdaptersAreToldApartByTheirAddresses) {
  machine.LoadDriver();
  const auto forms = [](const EFI_GUID& guid) {
    return FormsRig::StoredFormSet(
        {Form(1, {QuestionOp(EFI_IFR_NUMERIC_OP, {1, 0, 0}, {}, EFI_IFR_DISPLAY_UINT_DEC, u8(0), u8(99), u8(1))})}, 1,
        guid);
  };
  const std::vector<std::u16string> strings = {u"One", u"Adapter", u"Form"};
  // The two addresses differ in their last byte alone, so the rows must show them to the end.
  FakeFormDriver first(machine, FIRST_GUID, forms(FIRST_GUID), strings, {0x52, 0x54, 0, 0x12, 0x34, 0xAB});
  FakeFormDriver second(machine, SECOND_GUID, forms(SECOND_GUID), strings, {0x52, 0x54, 0, 0x12, 0x34, 0xAC});
  constexpr EFI_GUID THIRD_GUID = Guid("77777777-8888-9999-AAAA-BBBBBBBBBBBB");
  FakeFormDriver alone(machine, THIRD_GUID, forms(THIRD_GUID), {u"One", u"Disk", u"Form"},
                       {0x52, 0x54, 0, 0x12, 0x34, 0xAD});
  StartSetup();
  OpenTab(u"Advanced");
  EXPECT_TRUE(Shows(u"Adapter (52:54:00:12:34:AB)"));
  EXPECT_TRUE(Shows(u"Adapter (52:54:00:12:34:AC)"));
  EXPECT_TRUE(Shows(u"Disk"));
  EXPECT_FALSE(Shows(u"Disk (")) << "a title of its own needs no address";
  Activate(u"Adapter (52:54:00:12:34:AC)");
  EXPECT_TRUE(Shows(u"Advanced\\Adapter (52:54:00:12:34:AC)"));
}

TEST_F(DriverQuestions, ACallbackMayAskToLeaveOrToDiscardItsForm) {
  Open({QuestionOp(EFI_IFR_NUMERIC_OP, {1, 0, CALLBACK_AND_RESET}, {}, EFI_IFR_DISPLAY_UINT_DEC, u8(0), u8(99), u8(1))},
       {7});
  const auto edit = [&](EFI_BROWSER_ACTION_REQUEST wanted, std::u16string_view digits) {
    // The wanted request is captured by value, because the driver keeps the callback after this
    // lambda has returned.
    driver->onCallback = [wanted](auto& call, auto&, auto& request) {
      if (call.action == EFI_BROWSER_ACTION_CHANGED) request = wanted;
      return EFI_SUCCESS;
    };
    EnterNumber(u"One", digits);
  };
  const auto asks = [&](std::u16string_view question) {
    const bool shown = Shows(question);
    // Escape closes the question without agreeing to it, so the page is ready for the next edit.
    Press(key::ESC);
    return shown;
  };
  edit(EFI_BROWSER_ACTION_REQUEST_RESET, u"1");
  EXPECT_TRUE(asks(u"Reset without saving?"));
  edit(EFI_BROWSER_ACTION_REQUEST_SUBMIT, u"2");
  EXPECT_TRUE(asks(u"Save configuration and exit?"));
  edit(EFI_BROWSER_ACTION_REQUEST_EXIT, u"3");
  EXPECT_TRUE(asks(u"Quit without saving?"));
  // The edits before this one left the store as it was, so the discard brings back 7 and not 3.
  edit(EFI_BROWSER_ACTION_REQUEST_FORM_DISCARD, u"4");
  EXPECT_EQ(ValueOf(u"One"), u"7");
  EXPECT_EQ(driver->store[0], 7);
}

TEST_F(DriverQuestions, AValueThatIsNoOptionBecomesTheSmallestUnlessItIsHidden) {
  const List options = {Option(u32(0x30000), 0, TWO), Option(u32(0x20000), 0, THREE)};
  // Two questions of four bytes lie side by side in eight bytes of 0xFF, a number that neither
  // option has. The shown one takes 0x20000, the smaller value though it is listed second; the
  // hidden one keeps 0xFFFFFFFF.
  Open({OneOf({1, 0}, 4, options), SuppressIf({True()}, {OneOf({2, 4}, 4, options)})}, sandbox::Bytes(8, 0xFF));
  EXPECT_EQ(ValueOf(u"One"), u"Three");
  EXPECT_EQ(CachedNumber(1), 0x20000u);
  EXPECT_EQ(CachedNumber(2), 0xFFFFFFFFu);
}

TEST_F(DriverQuestions, AQuestionWithAnIntervalFollowsItsStore) {
  Open({Numeric({1, 0}, 1, {Op(EFI_IFR_REFRESH_OP, u8(1))})}, {7});
  // The store changes behind setup's back. The question asks to be refreshed every second, so two
  // seconds are enough for the row to follow.
  driver->store[0] = 8;
  machine.RunFor(2000);
  EXPECT_EQ(ValueOf(u"One"), u"8");
}

TEST_F(DriverQuestions, FormsMayBeReplacedFromACallbackOrRemovedWhileShown) {
  Open({Action({.id = 1, .flags = EFI_IFR_FLAG_CALLBACK})}, {7});
  driver->onCallback = [&](auto& call, auto&, auto&) {
    // The forms are replaced while the row that was activated is still being handled, so its own
    // question goes away during the callback. Other actions change nothing.
    if (call.action != EFI_BROWSER_ACTION_CHANGING) return EFI_SUCCESS;
    return driver->ReplaceForms(
        FormsRig::StoredFormSet({Form(1, {Numeric({.id = 2, .offset = 0, .prompt = TWO})})}, 1));
  };
  Activate(u"One");
  // The new question reads the same byte of the store, which still holds 7.
  EXPECT_EQ(ValueOf(u"Two"), u"7");
  EXPECT_FALSE(Find(u"One"));

  driver->Remove();
  Settle();
  // With its page gone, setup must fall back to the tab that led there and give the focus to some
  // row.
  EXPECT_EQ(CurrentSetupPage()->formId, FORM_ADVANCED);
  EXPECT_FALSE(Find(u"Adapter"));
  EXPECT_NE(FocusedText(), u"");
}

TEST_F(DriverQuestions, TheDeleteListDeletesAllButItsFirstEntry) {
  machine.AddDrive(sandbox::Bus::USB);
  machine.PowerOn();
  // The number of a real boot option is needed to build the form, so the machine is started first
  // and the driver added while setup is already running.
  const u16 number = ReadBootOrder().at(0);
  machine.Press(key::DELETE);
  machine.RunFor(2000);
  driver.emplace(
      machine, FIRST_GUID,
      FormsRig::StoredFormSet({Form(1, {OneOf({1, 0}, 2, {Option(number, 0, TWO), Option(number, 0, THREE)})})}, 2),
      std::vector<std::u16string>{u"One", u"Adapter", u"Form", u"Two", u"Three"});
  Settle();
  // This turns the driver's question into the delete list. The new page is the last in the table,
  // and it is there only after Settle has let setup take in the form.
  CurrentTables().pages.back().questions.front()->variableIndex = VARIABLE_DELETE_BOOT_OPTION;
  OpenTab(u"Advanced");
  Activate(u"Adapter");
  // Both entries carry the same number, so it is the place in the list that decides: the first
  // deletes nothing, the second does.
  Choose(u"One", u"Two");
  EXPECT_TRUE(FindBootOption(number));
  Choose(u"One", u"Three");
  // Enter agrees to the deletion, after which the list stands on its first entry again.
  Press(key::ENTER);
  EXPECT_FALSE(FindBootOption(number));
  EXPECT_EQ(ValueOf(u"One"), u"Two");
}

}  // namespace
