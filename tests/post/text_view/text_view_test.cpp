// The text view over the board's forms, driven by keys.
#include <gtest/gtest.h>

#include "engine/board/setup_handlers.h"
#include "engine/fixtures/forms_rig.h"
#include "engine/forms/defaults.h"
#include "engine/hii/callback_context.h"
#include "engine/hii/hii_strings.h"
#include "engine/interfaces/hooks.h"
#include "engine/interfaces/links.h"
#include "engine/security/password.h"
#include "engine/setup_data/condition_ifr.h"
#include "engine/setup_data/setup_data.h"
#include "engine/support/nvram.h"
#include "engine/variables/variable_cache.h"
#include "platform/byte_writer.h"
#include "platform/firmware.h"
#include "post/boot/boot_devices.h"
#include "post/boot/boot_manager.h"
#include "post/post_pages.h"
#include "post/text/text_screen.h"
#include "post/text_fixture.h"
#include "post/text_view/control_map.h"
#include "post/text_view/hot_keys.h"
#include "post/text_view/menu_bar_control.h"
#include "post/text_view/simple_controls.h"
#include "post/text_view/string_controls.h"
#include "post/text_view/text_application.h"

namespace {

using namespace sandbox::key;
using sandbox::Bytes;

// Runs the whole text view on the simulated machine and judges it by what a user and the firmware
// would see: screen cells and colours, the current form, cached values, stored variables and
// whether setup is still running. A test that needs a foreign driver adds it first, then opens the
// view, walks to a tab, selects a line by its prompt and presses keys. Edits stay in the cache
// until a save, so many tests compare the cache or the screen with the store.
class TextViewTest : public TextScreenTest {
 protected:
  void Open() {
    ASSERT_EQ(PrepareSetupData(), EFI_SUCCESS);
    ApplySetupPageOverrides();
    Start();
  }
  // Kept apart from Open so that a test can run the view a second time on setup data that is
  // already prepared.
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
  // Only RIGHT is pressed, so a tab further left is reached by going round past the last one. Ten
  // steps without a match fail the test.
  void GoToTab(uint16_t formId) {
    for (int i = 0; i < 10 && FormId() != formId; ++i) machine.Press(RIGHT);
    ASSERT_EQ(FormId(), formId);
  }
  // Moves down until the prompt has the focus colours.
  void Select(std::string_view prompt) {
    const std::u16string wide(prompt.begin(), prompt.end());
    // The line that already has the focus is tried before the first DOWN, and the search ends
    // after 40 positions so that a missing prompt cannot loop forever.
    for (int i = 0; i < 40; ++i, machine.Press(DOWN)) {
      for (int row = 3; row < machine.Text().Rows(); ++row) {
        // Only the start of the line has to match, so a prompt that begins another prompt can stop
        // at the wrong one.
        if (Cells(3, row, wide.size()) == wide && machine.Text().Cell(3, row).attribute == 0x7F) return;
      }
    }
    // A fatal failure returns from this helper only; the calling test goes on with its next
    // statement.
    FAIL() << prompt << Picture();
  }
  bool Shows(std::string_view text) { return Picture().find(text) != std::string::npos; }
  // The screen row that begins with the prompt, from the prompt on.
  std::string Line(std::string_view prompt) {
    for (int row = 0; row < machine.Text().Rows(); ++row) {
      const std::string line = machine.Text().Row(row);
      if (const size_t at = line.find(prompt); at != line.npos) return line.substr(at);
    }
    // An empty string makes the callers' starts_with checks fail without stopping the test.
    return {};
  }
  uint16_t FormId() { return GetPageByIndex(Browsing().currentPage)->formId; }
  Bytes StoredSetup() { return machine.Nvram().Get(u"Setup", SetupVariableGuid).value(); }

  // Another vendor's form, which the Advanced page lists as "Adapter".
  FakeFormDriver& AddDriver(const ifr::List& questions, const Bytes& stored) {
    // The strings are numbered from 1 in this order, and the constants ORDER to KEY below rely on
    // it: "Order" is the fourth, so ORDER is 4. The size of the stored bytes also sets the size of
    // the form set's store, so the questions' offsets must fit inside it.
    driver.emplace(machine, FIRST_GUID, FormsRig::StoredFormSet({ifr::Form(1, questions)}, stored.size()),
                   std::vector<std::u16string>{u"One", u"Adapter", u"Form", u"Order", u"Defaults", u"Apply", u"North",
                                               u"South", u"East", u"Level", u"Note", u"Name", u"Key"});
    driver->store = stored;
    return *driver;
  }
  void OpenAdapter() {
    Open();
    GoToTab(10009);
    Select("Adapter");
    Press({ENTER});
  }
  // An action of the pointer at that cell.
  void Point(uint32_t event, uint32_t column, uint32_t row) {
    // The pointer record takes the row before the column, the reverse of this helper's parameters.
    ActionRecord action = {.kind = ActionKind::Pointer, .pointer = {row, column, event}};
    TextView()->Dispatch(action);
  }

  std::optional<FakeFormDriver> driver;
};

// The driver's form has one of each kind of control that the board's forms lack.
constexpr uint16_t ORDER = 4, DEFAULTS = 5, APPLY = 6, NORTH = 7, SOUTH = 8, EAST = 9, LEVEL = 10, NOTE = 11, NAME = 12,
                   KEY = 13;

TEST_F(TextViewTest, EditsEachKindOfQuestionAndSaves) {
  Open();
  GoToTab(10003);
  EXPECT_EQ(AttributeOf(u" Main  Tuning"), 0x71);
  Select("System Date");
  // The fields are filled as month, day, year and month again. January 31 becomes February, whose
  // last day in the leap year 2032 is the 29th, so the day is pulled back from 31 to 29.
  machine.Type(u"01\t31\t2032\t02");
  EXPECT_TRUE(Shows("[Sun 02/29/2032]")) << Picture();
  Select("System Time");
  // One step up from hour 23 wraps to 00.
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
  // The confirmation differs from the first entry only in case and is still accepted, as the
  // stored password at the end shows.
  Enter(u"SECRET");
  Press({ENTER});
  // A password now exists, so the question asks for it before it takes a new one.
  Enter(u"wrong");
  EXPECT_TRUE(Shows("Invalid Password"));
  Press({ENTER, ESC});

  GoToTab(10008);
  Select("Overclock Tuner");
  Press({ENTER, DOWN, ENTER});
  Select("BCLK");
  // Out of range, so a message opens that the next ENTER has to close before 110 can be typed.
  Enter(u"999");
  EXPECT_TRUE(Shows("Invalid Input Range"));
  Press({ENTER});
  Enter(u"110");
  // 3960 is 36 times 110: the speed shown follows the new BCLK at once, before anything is saved.
  EXPECT_TRUE(Shows("3960 MHz")) << "the driver is called back" << Picture();
  Select("CPU Core Voltage");
  Press({u'-', DOWN, BACKSPACE});
  Enter(u"-5");
  Select("Allow Overvoltage");
  Press({u'+'});

  GoToTab(10012);
  Select("CPU Warning");
  // The field takes 99 by itself; the page's own check refuses it only when RIGHT tries to leave.
  // The form therefore stays, with the focus still on this line, and 85 can be typed without
  // selecting it again.
  Enter(u"99");
  Press({RIGHT});
  EXPECT_TRUE(Shows("must lie below"));
  Press({ENTER});
  EXPECT_EQ(FormId(), 10012);
  Enter(u"85");
  Press({F10, ENTER});

  EXPECT_FALSE(machine.Running());
  EXPECT_TRUE(Settings().ResetRequired());
  const Bytes setup = StoredSetup();
  // The text starts at byte 400 with two bytes a character, so the 'k' of "Desk" is at 400 + 3 * 2
  // = 406. 0xFB is -5 as a signed byte, and byte 360 holds the warning value.
  EXPECT_EQ((Bytes{setup[0], setup[2], setup[13], setup[9], setup[12], setup[360], setup[400], setup[406]}),
            (Bytes{1, 110, 1, 2, 0xFB, 85, 'D', 'k'}));
  const Bytes passwords = machine.Nvram().Get(u"QELOVMSetup", GetVariableRecord(5)->guid).value();
  EXPECT_TRUE(std::ranges::equal(std::span(passwords).first(40), EncodePasswordCopy(u"secret", 40)));
}

TEST_F(TextViewTest, AnotherDriversOrderedListResetButtonAndActionWorkInTheView) {
  using namespace ifr;
  AddDriver({OrderedList({.id = 1, .offset = 0, .prompt = ORDER}, 3,
                         {Option(u8(1), 0, NORTH), Option(u8(2), 0, SOUTH), Option(u8(3), 0, EAST)}),
             QuestionOp(EFI_IFR_NUMERIC_OP, {.id = 2, .offset = 3, .prompt = LEVEL}, {Default(0, u8(7))},
                        EFI_IFR_DISPLAY_UINT_DEC, u8(0), u8(99), u8(1)),
             Op(EFI_IFR_RESET_BUTTON_OP, DEFAULTS, u16(0), u16(0)),
             Action({.id = 3, .flags = EFI_IFR_FLAG_CALLBACK | EFI_IFR_FLAG_RESET_REQUIRED, .prompt = APPLY})},
            {1, 2, 3, 9});
  driver->onCallback = [](auto& call, auto&, auto& request) {
    // Only the changed action of question 3, the "Apply" line, asks for a submit; other calls
    // leave the request as it came.
    if (call.action == EFI_BROWSER_ACTION_CHANGED && call.questionId == 3) request = EFI_BROWSER_ACTION_REQUEST_SUBMIT;
    return EFI_SUCCESS;
  };
  OpenAdapter();
  EXPECT_TRUE(Shows("[North]") && Shows("[South]") && Shows("[East]")) << Picture();
  Select("Order");
  // ENTER starts the rearranging with North chosen, '-' moves it below South, and the second ENTER
  // keeps the new order.
  Press({ENTER, u'-', ENTER});
  EXPECT_EQ(Find(u"[South]").row + 1, Find(u"[North]").row) << Picture();
  Select("Level");
  Enter(u"5");
  // The value begins 24 columns after the prompt does. The space after the digit rules out a
  // longer number such as 50.
  EXPECT_TRUE(Line("Level").starts_with("Level                   5 "));
  Select("Defaults");
  Press({ENTER});
  // The 7 comes from the question's default opcode, not from the stored 9, and replaces the typed
  // 5.
  EXPECT_TRUE(Line("Level").starts_with("Level                   7 ")) << Picture();
  Select("Apply");
  Press({ENTER});
  EXPECT_TRUE(Shows("Save configuration and exit?")) << Picture();
  Press({ENTER});
  EXPECT_FALSE(machine.Running());
  // The order 2, 1, 3 comes from the move and the 7 from the reset button, so both edits reached
  // the driver in one save.
  EXPECT_EQ(driver->store, (Bytes{2, 1, 3, 7}));
  EXPECT_TRUE(Settings().ResetRequired()) << "the action asks for a reset";
}

TEST_F(TextViewTest, ADriversRefusalFailsOneSaveAndKeepsNoLaterOneFromStoringTheRest) {
  using namespace ifr;
  AddDriver({QuestionOp(EFI_IFR_NUMERIC_OP, {.id = 2, .offset = 0, .prompt = LEVEL}, {}, EFI_IFR_DISPLAY_UINT_DEC,
                        u8(0), u8(99), u8(1))},
            {9});
  driver->routeStatus = EFI_DEVICE_ERROR;
  Open();
  GoToTab(10012);
  Select("CPU Warning");
  // A change to the board's own settings goes into the same save as the driver's, to show that one
  // refusal does not hold back the other.
  Enter(u"85");
  GoToTab(10009);
  Select("Adapter");
  Press({ENTER});
  Select("Level");
  Enter(u"5");
  Press({F10, ENTER});
  ASSERT_TRUE(machine.Running()) << "a refused store is no save";
  EXPECT_TRUE(Shows("could not be saved")) << Picture();
  EXPECT_EQ(StoredSetup()[360], 85) << "the other settings are stored all the same";
  Press({ENTER});
  EXPECT_TRUE(Line("Level").starts_with("Level                   9 ")) << "what the driver holds" << Picture();

  // The test never clears routeStatus. The save can go through because Level is back at the
  // driver's 9, which leaves no change for the driver to refuse.
  Press({F10, ENTER});
  EXPECT_FALSE(machine.Running()) << Picture();
  EXPECT_EQ(driver->store, Bytes{9});
}

TEST_F(TextViewTest, TheControlsFollowTheirDriverAndThePointer) {
  using namespace ifr;
  // The 20 bytes are three list values, the level at 3, a name of four 16-bit characters from 4
  // and a password of the same size from 12. The refresh opcodes give an interval of one second.
  AddDriver({OrderedList({.id = 1, .offset = 0, .prompt = ORDER}, 3,
                         {Option(u8(1), 0, NORTH), Option(u8(2), 0, SOUTH), Option(u8(3), 0, EAST)}),
             QuestionOp(EFI_IFR_NUMERIC_OP, {.id = 2, .offset = 3, .prompt = LEVEL}, {Op(EFI_IFR_REFRESH_OP, u8(1))},
                        EFI_IFR_DISPLAY_UINT_DEC, u8(0), u8(99), u8(1)),
             String({.id = 4, .offset = 4, .prompt = NAME}, 4), Password({.id = 5, .offset = 12, .prompt = KEY}, 4),
             Text(NOTE),
             // An action under a check for the value 11 asks its driver on every refresh.
             SuppressIf({EqIdVal(2, 11)}, {QuestionOp(EFI_IFR_ACTION_OP, {.id = 6, .flags = EFI_IFR_FLAG_CALLBACK},
                                                      {Op(EFI_IFR_REFRESH_OP, u8(1))}, u16(0))})},
            {1, 2, 3, 9, 'A', 0, 0, 0, 0, 0, 0, 0, 'p', 0, 'w', 0, 0, 0, 0, 0});
  OpenAdapter();
  // The store changes behind the view's back, so only a refresh can bring the 8 to the screen. The
  // call record is emptied so that earlier calls to question 6 do not count.
  driver->store[3] = 8;
  driver->calls.clear();
  machine.RunFor(2000);
  EXPECT_TRUE(Line("Level").starts_with("Level                   8 ")) << "the value is read again" << Picture();
  EXPECT_TRUE(std::ranges::any_of(driver->calls, [](const auto& call) { return call.questionId == 6; }));

  // A control is found by kind, driver handle and question number together; the two lookups below
  // each get one of them wrong and must find nothing.
  TextControl* name = FindFrameControlObject(CONTROL_TYPE_STRING, driver->handle, 4);
  ASSERT_TRUE(name);
  EXPECT_FALSE(FindFrameControlObject(CONTROL_TYPE_NUMERIC, driver->handle, 4));
  EXPECT_FALSE(FindFrameControlObject(CONTROL_TYPE_STRING, nullptr, 4));
  EXPECT_TRUE(IsStringControlNonEmpty(*name));
  Select("Name");
  // BACKSPACE removes the only character, 'A'. This changes the view's value, not the driver's
  // store, which still has the 'A' at the end of the test.
  Press({ENTER, BACKSPACE, ENTER});
  EXPECT_FALSE(IsStringControlNonEmpty(*name));

  // A text line has no question number and is looked up with 0. The cast relies on the kind asked
  // for, so the two must be changed together.
  static_cast<TextItemControl*>(FindFrameControlObject(CONTROL_TYPE_TEXT, driver->handle, 0))
      ->SetTexts(u"Serial", u"42");
  Select("Key");
  EXPECT_TRUE(Line("Serial").starts_with("Serial                  42")) << Picture();
  // The first ENTER asks for the old password and "pw" matches it. Leaving the new one empty then
  // brings up the question whether to clear it.
  Press({ENTER});
  Enter(u"pw");
  Press({ENTER});
  EXPECT_TRUE(Shows("Clear Old Password. Continue?")) << Picture();
  Press({ENTER});
  const QuestionRecord& key = FindFrameControlObject(CONTROL_TYPE_PASSWORD, driver->handle, 5)->Question();
  // Four characters of two bytes each: all 8 bytes of the password field must be zero, not just
  // the first character.
  EXPECT_EQ(Bytes(CachedValue(key.variableIndex).begin() + 12, CachedValue(key.variableIndex).end()), Bytes(8, 0));

  // Dragging toward the top moves the chosen value up one place at a time.
  Select("Order");
  // Two steps down choose East, the third value. Each drag to row 0 then lifts it one place:
  // North, East, South and then East, North, South.
  Press({ENTER, DOWN, DOWN});
  Point(TEXT_POINTER_DRAG, 30, 0);
  Point(TEXT_POINTER_DRAG, 30, 0);
  Press({ENTER});
  EXPECT_LT(Find(u"[East]").row, Find(u"[North]").row);
  EXPECT_LT(Find(u"[North]").row, Find(u"[South]").row) << Picture();

  // The function keys that lead to graphical features do nothing here; help has a text form.
  const std::string before = Picture();
  Press({F3, F4, F6, F7, F8, F9, F11, F12});
  EXPECT_EQ(Picture(), before);
  Press({F1});
  EXPECT_TRUE(Shows("General Help")) << Picture();
  Press({ENTER});

  // A click focuses the control under the pointer.
  Point(TEXT_POINTER_CLICK, 8, Find(u"Name").row);
  // Dispatch bypasses the machine's input, so the view's loop gets time to run before the colours
  // are checked.
  machine.RunFor(200);
  EXPECT_EQ(AttributeOf(u"Name"), 0x7F) << Picture();

  // The new form has a single text line, yet the store keeps its size of 20 bytes.
  driver->ReplaceForms(FormsRig::StoredFormSet({Form(1, {Text(NOTE)})}, 20));
  machine.RunFor(500);
  EXPECT_TRUE(Shows("Note") && !Shows("Level")) << "the changed form is shown" << Picture();
  Press({ESC});
  EXPECT_EQ(FormId(), 10009) << "the replaced form keeps its place under the Advanced page";
  Press({ESC, ENTER});
  EXPECT_FALSE(machine.Running());
  // Cancelling with the pointer in the main frame of a top-level page asks to leave setup too.
  machine.Start([this] {
    ClearTextScreen();
    Point(TEXT_POINTER_CANCEL, 8, 8);
  });
  EXPECT_TRUE(Shows("Quit without saving?")) << Picture();
  Press({ENTER});
  EXPECT_FALSE(machine.Running());
  // Nothing was saved: the moved list, the cleared name and the cleared password stay in the view.
  // The 8 is the value that the test itself put into the store.
  EXPECT_EQ(Bytes(driver->store.begin(), driver->store.begin() + 5), (Bytes{1, 2, 3, 8, 'A'}));
}

TEST_F(TextViewTest, ADriversCallbackMayAskToApplyDiscardOrLeave) {
  using namespace ifr;
  AddDriver({QuestionOp(EFI_IFR_NUMERIC_OP, {.id = 2, .offset = 0, .flags = EFI_IFR_FLAG_CALLBACK, .prompt = LEVEL}, {},
                        EFI_IFR_DISPLAY_UINT_DEC, u8(0), u8(99), u8(1))},
            {1});
  EFI_BROWSER_ACTION_REQUEST wanted = EFI_BROWSER_ACTION_REQUEST_NONE;
  // Captured by reference, so each case can set its own request in wanted without installing a new
  // callback.
  driver->onCallback = [&](auto& call, auto&, auto& request) {
    if (call.action == EFI_BROWSER_ACTION_CHANGED) request = wanted;
    return EFI_SUCCESS;
  };
  // Traced from a store of 1: 2 is applied; 3 is discarded, so 2 shows again; 4 is stored and the
  // form left; 5 is dropped and the form left; 6 and 7 stay on the form unsaved because the
  // question is declined, while the store keeps 4.
  struct Case {
    EFI_BROWSER_ACTION_REQUEST request;
    uint8_t stored;        // in the driver's store afterwards
    char shown;            // on the driver's form, when it stays there
    const char* question;  // that is asked, and declined
  };
  // The values typed are 2, 3, 4 and so on.
  const Case cases[] = {
      {EFI_BROWSER_ACTION_REQUEST_FORM_APPLY, 2, '2', nullptr},
      {EFI_BROWSER_ACTION_REQUEST_FORM_DISCARD, 2, '2', nullptr},
      {EFI_BROWSER_ACTION_REQUEST_FORM_SUBMIT_EXIT, 4, 0, nullptr},
      {EFI_BROWSER_ACTION_REQUEST_FORM_DISCARD_EXIT, 4, 0, nullptr},
      {EFI_BROWSER_ACTION_REQUEST_RESET, 4, '6', "Reset without saving?"},
      {EFI_BROWSER_ACTION_REQUEST_EXIT, 4, '7', "Quit without saving?"},
  };
  OpenAdapter();
  for (uint8_t value = 2; const Case& test : cases) {
    SCOPED_TRACE(test.request);
    wanted = test.request;
    Select("Level");
    // The value is typed as a single digit, so the table has room for no more than eight cases, 2
    // to 9.
    Enter(std::u16string(1, u'0' + value++));
    if (test.question) {
      EXPECT_TRUE(Shows(test.question)) << Picture();
      // RIGHT moves off the accepting answer before ENTER, which declines the question.
      Press({RIGHT, ENTER});
    }
    EXPECT_EQ(driver->store[0], test.stored);
    // The driver's form has number 1, so this tells whether the request left the form; shown is 0
    // for the cases that do.
    EXPECT_EQ(FormId() == 1, test.shown != 0);
    if (test.shown) {
      EXPECT_EQ(Line("Level").substr(0, 25), "Level                   " + std::string(1, test.shown));
    } else {
      // A case that left the form has to open it again for the next one.
      Select("Adapter");
      Press({ENTER});
    }
  }
  EXPECT_TRUE(machine.Running());
}

// A list whose entries are other drivers' forms: each is named by its driver, and calls that driver back.
TEST_F(TextViewTest, AFormListEntryIsNamedAndCallsItsOwnDriver) {
  using namespace ifr;
  const EFI_GUID formList = BuildTimeSetupData().tables.variables[VARIABLE_FORM_LIST].guid;
  // Question 9 reads the list variable but stays hidden, as its condition is constantly true. It
  // exists so that the entry's condition can compare it with LIST_COMPARE_VALUE.
  driver.emplace(machine, FIRST_GUID,
                 FormSet(FIRST_GUID, {EfiVarStore(2, formList, "FormList", 16),
                                      Form(1, {SuppressIf({True()}, {Numeric({.id = 9, .offset = 0, .varStore = 2})}),
                                               SuppressIf({EqIdVal(9, LIST_COMPARE_VALUE)}, {Goto(0, {.id = 10})})})}),
                 std::vector<std::u16string>{u"One", u"Adapter", u"Form"});
  // This driver must exist before the list is built, because the list holds its handle.
  FakeFormDriver named(machine, SECOND_GUID, FormSet(SECOND_GUID, {Form(1, {})}),
                       std::vector<std::u16string>{u"Network Stack", u"Its settings", u"Form"});
  Bytes list = {1, 0, 0, 0};
  // The handle's value follows 4 bytes and comes before 4 more. With an 8-byte pointer that makes
  // the 16 bytes declared for the variable.
  sandbox::Append(list, BytesOf(reinterpret_cast<uintptr_t>(named.handle)));
  sandbox::Append(list, Bytes{1, 0, 2, 0});
  machine.Nvram().Set(u"FormList", formList, list, EFI_VARIABLE_BOOTSERVICE_ACCESS);
  OpenAdapter();
  Select("Network Stack");
  EXPECT_TRUE(Shows("Its settings")) << Picture();
  Press({ENTER});
  // Exactly one call: showing the entry's name and help made none, and ENTER made the one with
  // question number 0.
  ASSERT_EQ(named.calls.size(), 1u);
  EXPECT_EQ(named.calls[0].questionId, 0) << "the entry's number";
}

TEST_F(TextViewTest, DiscardsAndLeavesThePoolAsItWas) {
  SetTextLayout(FALLBACK_TEXT_COLUMNS, FALLBACK_TEXT_ROWS);
  const Bytes before = StoredSetup();
  const auto visit = [&] {
    GoToTab(10008);
    EXPECT_TRUE(Shows("Target CPU Speed") && !Shows("%") && !Shows(":--:"));
    // '+' changes a setting so that there is something to discard. After END, the first ESC asks
    // whether to leave and the second declines.
    Press({u'+', RIGHT, RIGHT, END, ESC, ESC});
    EXPECT_TRUE(machine.Running()) << "the question was declined";
    EXPECT_TRUE(Shows("Chassis Intrusion") && Shows("▼")) << Picture();
    Press({ESC, ENTER});
    EXPECT_FALSE(machine.Running());
    // The view is destroyed inside the visit so that its memory and events are gone before they
    // are counted.
    Links.setupView->Destroy();
  };
  // The first visit fills the engine's caches.
  Open();
  visit();
  const auto usage = machine.Pool().Usage();
  const size_t events = machine.EventCount();
  // Start, not Open: preparing the setup data again could change the pool usage that is being
  // compared.
  Start();
  visit();
  EXPECT_EQ(machine.Pool().Usage(), usage);
  EXPECT_EQ(machine.EventCount(), events);
  EXPECT_EQ(StoredSetup(), before);
  // The '+' of each visit changed the cache only, and leaving without saving brings this byte back
  // to 0.
  EXPECT_EQ(CachedValue(0)[0], 0);
  EXPECT_FALSE(Settings().ResetRequired());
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

  // Row 16, column 70: the record takes the row first.
  ActionRecord click = {.kind = ActionKind::Pointer, .pointer = {16, 70, TEXT_POINTER_CLICK}};
  TextView()->Dispatch(click);
  EXPECT_EQ(FormId(), 10012) << "the legend's first line turns the page";
}

// The hot key's lambda captures nothing, so its count has to live outside the test, which sets it
// to 0 before use.
int pageKeyPresses;
constexpr GuiHotKey PAGE_KEY = {0, u'z', 0, [] { ++pageKeyPresses; }, false};

TEST_F(TextViewTest, PageChangesSetTheRedrawLevelAndPageKeysActOffModalPages) {
  Open();
  GoToTab(10003);
  Press({RIGHT, LEFT});
  EXPECT_EQ(TextView()->RedrawLevel(), REDRAW_TAB) << "a step along the menu bar";
  Select("Security");
  Press({ENTER});
  ASSERT_NE(FormId(), 10003);
  EXPECT_EQ(TextView()->RedrawLevel(), REDRAW_PAGE) << "a submenu";
  // Sets the level to REDRAW_TAB on purpose. Without this the check after ESC could pass on the
  // REDRAW_PAGE left by opening the submenu.
  TextView()->ShowPage(Browsing().currentPage, 0, REDRAW_TAB);
  Press({ESC});
  EXPECT_EQ(FormId(), 10003);
  EXPECT_EQ(TextView()->RedrawLevel(), REDRAW_PAGE) << "going back";

  pageKeyPresses = 0;
  CurrentTextPage()->AddHotKey(CreateTextHotKey(PAGE_KEY));
  Press({u'z'});
  EXPECT_EQ(pageKeyPresses, 1);
  GoToTab(10008);
  Press({u'z'});
  EXPECT_EQ(pageKeyPresses, 1) << "only its own page has the key";
  GoToTab(10003);
  // The flag is set in the shared page record, not in a copy, so the test takes it off again at
  // the end.
  GetPageByIndex(Browsing().currentPage)->flags |= PAGE_FLAG_MODAL;
  Press({u'z', RIGHT});
  EXPECT_EQ(pageKeyPresses, 1) << "a modal page drops the keys that its frames leave";
  EXPECT_EQ(FormId(), 10003);
  GetPageByIndex(Browsing().currentPage)->flags &= ~PAGE_FLAG_MODAL;
}

// The menu bar's current entry may be set, counted from 2; left and right then step from it.
TEST_F(TextViewTest, TheMenuBarShowsAndStepsFromTheEntrySetOnIt) {
  Open();
  const std::vector<uint16_t> tabs = ListTopLevelPages();
  ASSERT_GE(tabs.size(), 3u);
  GoToTab(GetPageByIndex(tabs[0])->formId);
  // The subtitle takes precedence and the title stands in when its number is 0. The bar puts a
  // space on each side, and these are coloured too.
  const auto title = [](uint16_t pageIndex) {
    const PageRecord& page = *GetPageByIndex(pageIndex);
    return u" " + GetHiiString(page.hiiHandle, page.subtitleId != 0 ? page.subtitleId : page.titleId) + u" ";
  };
  // The cells of the menu row in the selected colours.
  const auto selected = [&] {
    std::u16string cells;
    for (int column = 0; column < machine.Text().Columns(); ++column) {
      if (machine.Text().Cell(column, 1).attribute == 0x71) cells += machine.Text().Cell(column, 1).character;
    }
    return cells;
  };
  EXPECT_EQ(selected(), title(tabs[0]));
  // Entries count from 2, so 2 + 1 is the second tab. The page itself is still the first.
  CurrentTextPage()->MenuBar().SetMenuIndex(2 + 1);
  // F3 has no action in this view; it only gives the view a key to handle, after which the bar is
  // drawn anew.
  Press({F3});
  EXPECT_EQ(selected(), title(tabs[1]));
  // The step starts from the entry set on the bar: from the second tab to the third, not from the
  // page's first to the second.
  Press({RIGHT});
  EXPECT_EQ(Browsing().currentPage, tabs[2]);
  EXPECT_EQ(selected(), title(tabs[2])) << "the new page's bar follows its page";
  // One past the last entry, so LEFT falls back to the page's own place: from the third tab to the
  // second.
  CurrentTextPage()->MenuBar().SetMenuIndex(2 + tabs.size());
  Press({LEFT});
  EXPECT_EQ(Browsing().currentPage, tabs[1]) << "beyond the entries, the bar follows the page";
}

// A question of a kind without a control takes no place, and a frame that overflows scrolls.
TEST_F(TextViewTest, TheMainFrameCountsSkippedQuestionsAndKnowsWhenItScrolls) {
  SetTextLayout(FALLBACK_TEXT_COLUMNS, FALLBACK_TEXT_ROWS);
  Open();
  GoToTab(10012);
  EXPECT_GT(CurrentTextPage()->MainFrame().SkippedCount(), 0u) << "the page's check of its values";
  EXPECT_TRUE(CurrentTextPage()->MainFrame().Scrolls() && Shows("▼"));
  GoToTab(10003);
  EXPECT_FALSE(CurrentTextPage()->MainFrame().Scrolls() || Shows("▼"));
  EXPECT_NE(machine.Text().Row(23).find("Version "), std::string::npos) << "the version line, filled in";
}

// A submenu takes its style from the frame's type: the marker, the marker and "[Press Enter]", or neither.
TEST_F(TextViewTest, ASubmenuTakesItsStyleFromItsFrame) {
  Open();
  GoToTab(10009);
  const QuestionRecord* submenu = nullptr;
  for (const auto& control : CurrentTextPage()->MainFrame().Controls()) {
    if (control->Question().controlType == CONTROL_TYPE_SUBMENU && control->HasFocus()) submenu = &control->Question();
  }
  ASSERT_TRUE(submenu);
  struct Case {
    FrameType type;
    char16_t marker;
    bool pressEnter;
  };
  // The first element names its type so that the list's element type can be deduced; the others
  // then need only braces.
  for (const Case& test : {Case{FRAME_MAIN, u'►', false}, {FRAME_TITLE, u'►', true}, {FRAME_HELP, u' ', false}}) {
    SCOPED_TRACE(test.type);
    // The frames are drawn straight to the screen one after another, so the picture of the last
    // case must not remain.
    ClearTextScreen();
    TextFrame frame(FrameLayoutOf(test.type));
    ASSERT_TRUE(frame.AddControl(*submenu));
    frame.Arrange();
    frame.Draw();
    FlushTextScreen();
    const FrameLayoutEntry& layout = frame.Layout();
    EXPECT_EQ(machine.Text().Cell(layout.left, layout.top).character, test.marker);
    // The value column starts 24 cells after the prompt, and the prompt 2 cells after the marker.
    EXPECT_EQ(Cells(layout.left + 2 + 24, layout.top, 1) == u"[", test.pressEnter) << Picture();
    EXPECT_EQ(Shows("[Press Enter]"), test.pressEnter);
  }
}

TEST_F(TextViewTest, TheSetupEntryPatchSilencesNumericControls) {
  // Patched before the view is opened, so that the controls made for it are already affected.
  PatchTextControlClasses();
  Open();
  GoToTab(10008);
  Press({DOWN, u'+'});
  EXPECT_FALSE(Shows("BCLK"));
  // Byte 2 is BCLK; it stays at 100 although '+' was pressed where the line would be.
  EXPECT_EQ(CachedValue(0)[2], 100);
}

TEST_F(TextViewTest, TheBootPopupGivesTheChoiceOrTheFirstDeviceOfBootOrder) {
  // Ten devices are more than the eight names that fit. The names are 20 to 29 characters long, so
  // the last one, 29 times 'J', is too wide and is shown as 25 characters and "...".
  for (uint32_t i = 0; i < 10; ++i) CurrentBootManager().devices.push_back({std::u16string(20 + i, u'A' + i), i});
  const auto popup = [] { ShowBootPopupHook(); };
  machine.Start(popup);
  EXPECT_EQ(Find(u"BBS MENU").column, 30);
  EXPECT_TRUE(Shows("▼") && !Shows("▲"));
  EXPECT_EQ(Find(u"▼").row, 18) << "under the eight names";
  // Twelve steps for ten names: the choice stops at the last one and does not wrap. UP then leads
  // to index 8.
  machine.Press(DOWN, 12);
  EXPECT_EQ(AttributeOf(std::u16string(25, u'J') + u"..."), 0x0F);
  EXPECT_TRUE(Shows("▲") && !Shows("▼"));
  EXPECT_EQ(Find(u"▲").row, 10);
  Press({UP, ENTER});
  EXPECT_EQ(CurrentBootManager().selectedDevice, 8);
  machine.Start(popup);
  Press({DOWN, ESC});
  EXPECT_FALSE(machine.Running());
  EXPECT_EQ(CurrentBootManager().selectedDevice, 0) << "no options";

  // Escape leaves the device that BootOrder names first.
  constexpr uint8_t END_OF_PATH[] = {0x7F, 0xFF, 4, 0};
  for (const char16_t* name : {u"Boot0001", u"Boot0002"}) {
    ByteWriter option;
    // A load option holds its attributes, the length of its device path, its name and then the
    // path, which here is just the end node of 4 bytes.
    option.Write(LOAD_OPTION_ACTIVE).Write(static_cast<uint16_t>(sizeof(END_OF_PATH))).WriteUcs2String(name);
    WriteNvram(name, EFI_GLOBAL_VARIABLE, VARIABLE_NV_BS_RT, option.WriteBytes(END_OF_PATH).Bytes());
  }
  WriteNvram(u"BootOrder", EFI_GLOBAL_VARIABLE, VARIABLE_NV_BS_RT, BytesIn(std::vector<uint16_t>{2, 1}));
  ASSERT_EQ(LoadBootOptions(), EFI_SUCCESS);
  machine.Start(popup);
  Press({ESC});
  // Boot0002 leads BootOrder, so Escape gives device 1, where it gave 0 without any options.
  EXPECT_EQ(CurrentBootManager().selectedDevice, 1);
}

}  // namespace
