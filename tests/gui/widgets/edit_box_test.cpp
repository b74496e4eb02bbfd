/*
 * Types into an edit box and checks what it accepts, shows and reports for numbers, strings and
 * passwords. Bind makes a focused box with its limits, kind and value; keys then change the edited
 * text, and Enter or leaving the box commits it. Committed values arrive as click events, while
 * refused numbers go to the page host, which the fixture replaces with a log. The last test checks
 * the stepping arithmetic directly, without a box.
 */
#include "gui/widgets/edit_box/edit_box.h"

#include "engine/services/setup_services.h"
#include "engine/support/strings.h"
#include "gui/core/page_host.h"
#include "gui/widgets/edit_box/edit_range.h"
#include "gui/widgets/leaf_fixture.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// In the place of the pages, which would show a message box.
struct RefusalLog final : CPageHost {
  void ShowNodePage(MenuNode* /*node*/, MenuItem* /*focusItem*/) override {}
  void ReportInvalidInputRange(WidgetContext* item) override { refusals.push_back(item); }

  std::vector<WidgetContext*> refusals;
};

// Ranges and values travel as unsigned 64-bit numbers, so a negative one is given by its two's
// complement bits.
constexpr uint64_t Signed(int64_t value) { return static_cast<uint64_t>(value); }

class EditBoxTest : public LeafTest {
 protected:
  EditBoxTest() { GetApplication().SetPageHost(&pages); }
  // The log is a member of the fixture, so the application has to let go of it before it is
  // destroyed.
  ~EditBoxTest() override { GetApplication().SetPageHost(nullptr); }

  // A test may call this again, after which box points at the newest one and the focus is there.
  void Bind(ValueKind kind, ValueData data, TypedValue value, std::initializer_list<AttributeRecord> more = {}) {
    box = Make<CEditBox>(At(10, 10, 200, 40), theme::EDIT_BOX, more);
    box->SetValueData(std::move(data));
    box->SetValueKind(kind);
    box->SetValue(value);
    Focus(box);
  }
  // Deletes exactly the edited text and types the new one, which needs the box to be focused.
  // Nothing is committed unless the text contains a carriage return, which acts as Enter.
  void Retype(std::u16string_view text) {
    machine.Press(key::BACKSPACE, static_cast<int>(box->GetEditText().size()));
    machine.Type(text);
  }
  void MoveFocusAway() { Focus(Make<CEditBox>(At(10, 100, 200, 40), theme::EDIT_BOX)); }
  const std::u16string& Shown() const { return box->GetLabel()->GetText(); }

  CEditBox* box = nullptr;
  RefusalLog pages;
};

// Steps count from the minimum, so the valid values are 1, 6, 11 and so on, and 7 snaps down to 6.
TEST_F(EditBoxTest, SnapsToTheStepAndRefusesWhatIsOutOfRange) {
  Bind(VALUE_UINT8, RangeData{1, 100, 5}, TypedValue::Number(11));
  Retype(u"7\r");
  EXPECT_THAT(TakeClicks(), ElementsAre(6));
  EXPECT_EQ(Shown(), u"6");

  // 262 would pass as 6 if it were cut to the value's eight bits.
  for (const char16_t* text : {u"150\r", u"262\r", u"\r"}) {
    Retype(text);
    // A refused entry, the empty one included, reports no click, tells the page host once and
    // brings back the last valid value.
    EXPECT_THAT(TakeClicks(), IsEmpty());
    EXPECT_THAT(std::exchange(pages.refusals, {}), ElementsAre(&context));
    EXPECT_EQ(Shown(), u"6");
  }
}

// Without commit on change, typing goes on from the shown value, so Backspace is needed to start afresh.
TEST_F(EditBoxTest, TypingAppendsToTheShownValueUntilItIsFull) {
  // The digits follow the shown 2, making 25 and 250. The 7 no longer fits and is dropped, so
  // Enter commits 250.
  Bind(VALUE_UINT8, RangeData{0, 255}, TypedValue::Number(2));
  machine.Type(u"507\r");
  EXPECT_THAT(TakeClicks(), ElementsAre(250));
  EXPECT_EQ(Shown(), u"250");

  // An empty box leaves Backspace to whatever moves the focus.
  machine.Press(key::BACKSPACE, 3);
  EXPECT_EQ(box->GetEditText(), u"");
  EXPECT_FALSE(box->OnKey(ACTION_BACKSPACE));
}

TEST_F(EditBoxTest, AcceptsShortNumbersInASignedRangeAndStepsBelowZero) {
  // In eight signed bits 0x80 is -128 and 0x7F is 127, so the minimum is the larger unsigned
  // number.
  Bind(VALUE_INT8, RangeData{0x80, 0x7F, 1, DISPLAY_SIGNED}, TypedValue::Number(0x80));
  EXPECT_EQ(box->GetEditText(), u"-128");
  // The box is at its minimum, so the step down has no effect.
  machine.Type(u"-");
  EXPECT_EQ(Shown(), u"-128");
  // The minus steps the committed 0 to -1, which is reported sign-extended to 32 bits, not as
  // 0xFF.
  Retype(u"0\r-\r");
  EXPECT_THAT(TakeClicks(), ElementsAre(0, 0xFFFFFFFF));
}

TEST_F(EditBoxTest, TakesOnlyTheDigitsOfItsFormat) {
  Bind(VALUE_UINT16, RangeData{0, 0xFFF, 0, DISPLAY_HEX}, TypedValue::Number(0));
  // G, Z, the underscore and the space are no hex digits and are skipped. A, F and 9 fill the
  // three digits that the maximum 0xFFF has, so the 1 is dropped.
  Retype(u"aGF_ Z91\r");
  EXPECT_THAT(TakeClicks(), ElementsAre(0xAF9));
  // New value data changes the accepted characters of the same box: in decimal the letter goes and
  // 12 remains.
  box->SetValueData(RangeData{0, 999});
  Retype(u"1a2\r");
  EXPECT_THAT(TakeClicks(), ElementsAre(12));
}

TEST_F(EditBoxTest, CommitOnChangeReplacesStepsAndCommitsOnLeaving) {
  Bind(VALUE_UINT8, RangeData{0, 59, 1}, TypedValue::Number(58), {{ATTR_COMMIT_ON_CHANGE, true}});
  // The second plus finds the value at its maximum of 59 and still commits it again.
  machine.Type(u"++");
  EXPECT_THAT(TakeClicks(), ElementsAre(59, 59));
  // Here typing replaces the 59 instead of appending to it. The two digits announce editing
  // without committing, and losing the focus commits 42.
  machine.Type(u"42");
  EXPECT_THAT(TakeEventCodes(), ElementsAre(EVENT_EDIT_BEGIN, EVENT_EDIT_BEGIN));
  MoveFocusAway();
  EXPECT_THAT(TakeClicks(), ElementsAre(42));
}

TEST_F(EditBoxTest, CommitsAStringOnlyWithinItsLengths) {
  // The lengths run from 2 to 5. A value that is already longer is shown whole.
  Bind(VALUE_STRING, SingleData{2, 5}, TypedValue::Text(u"too long"));
  EXPECT_EQ(Shown(), u"too long");
  // One character is too few, so Enter commits nothing and the old value returns to the editor,
  // cut to its first five characters.
  Retype(u"x\r");
  EXPECT_THAT(TakeClicks(), IsEmpty());
  EXPECT_EQ(box->GetEditText(), u"too l");

  Retype(u"a ");
  // Shift+Tab adds no character and leaves the focus here, as the typing after it shows. The text
  // would then be "a +bcd", of which the sixth character is dropped.
  machine.Press(key::TAB.Shift());
  machine.Type(u"+bcd\r");
  EXPECT_EQ(*events.back().Value(), TypedValue::Text(u"a +bc"));
}

TEST_F(EditBoxTest, KeepsTheEndOfALongTextInViewWhileItIsTyped) {
  const std::u16string start = u"The quick brown fox jumps over the lazy dog, ";
  const std::u16string text = start + u"and then over the sleeping cat.";
  Bind(VALUE_STRING, SingleData{0, 100}, TypedValue::Text(text));
  const CLabel* label = box->GetLabel();
  const auto fits = [label] {
    return MeasureTextWidth(label->GetText(), label->GetTextPaint()) <= label->GetElement()->GetWidth();
  };
  ASSERT_GT(MeasureTextWidth(text, label->GetTextPaint()), label->GetElement()->GetWidth());
  // Text that nobody is editing is not cut to its end, though it is wider than the label.
  EXPECT_EQ(Shown(), text);  // from its start, on one line

  for (const bool password : {false, true}) {
    SCOPED_TRACE(password);
    if (password) Bind(VALUE_PASSWORD, SingleData{0, 100}, TypedValue::Text(u""));
    Retype(start);
    EXPECT_TRUE(fits());
    const std::u16string typed = password ? std::u16string(start.size(), u'*') : start;
    // Requiring more than five characters keeps an empty label from passing, since any string ends
    // with an empty one.
    EXPECT_TRUE(typed.ends_with(Shown()) && Shown().size() > 5) << UnicodeToAsciiDup(Shown());
    machine.Press(key::BACKSPACE, 10);
    EXPECT_TRUE(fits());
    EXPECT_TRUE(typed.substr(0, typed.size() - 10).ends_with(Shown()));
  }
  Bind(VALUE_STRING, SingleData{0, 100}, TypedValue::Text(u""));
  machine.Type(text + u"\r");
  // What the label leaves out is still part of the value that Enter commits.
  EXPECT_EQ(*events.back().Value(), TypedValue::Text(text));
  EXPECT_TRUE(fits());
}

// Outside a text the two keys step it, which its driver does; inside one they are characters, or "a-b" would be cut.
TEST_F(EditBoxTest, TellsAStringsOwnerWhichStepKeyCommittedItButTypesThemInAText) {
  Bind(VALUE_STRING, SingleData{0, 8}, TypedValue::Text(u"Auto"), {{ATTR_COMMIT_ON_CHANGE, true}});
  using Commit = std::pair<uint64_t, std::u16string>;
  std::vector<Commit> commits;
  box->SetCallback([&](const WidgetEvent& event) {
    // HeldEditKeys is read inside the callback, while the step key is still being handled. The
    // last commit reports 0 because plus and minus came after a letter and were plain characters
    // there.
    if (event.code == EVENT_CLICK) commits.emplace_back(HeldEditKeys(), event.Value()->AsText());
  });
  machine.Type(u"+-\r");
  machine.Type(u"a-b+\r");
  EXPECT_THAT(commits, ElementsAre(Commit{EDIT_KEY_PLUS, u"Auto"}, Commit{EDIT_KEY_MINUS, u"Auto"}, Commit{0, u"Auto"},
                                   Commit{0, u"a-b+"}));
}

TEST_F(EditBoxTest, NeverShowsAPassword) {
  Bind(VALUE_PASSWORD, SingleData{0, 8}, TypedValue::Text(u"secret"));
  EXPECT_EQ(Shown(), u"******");
  // The ninth character exceeds the maximum length and is dropped, so eight stars remain.
  Retype(u"12345678x");
  EXPECT_EQ(Shown(), u"********");
  // Typing reports events of its own, so they are cleared to show that Enter adds none.
  events.clear();
  machine.Press(key::ENTER);
  EXPECT_THAT(events, IsEmpty());

  // Leaving an emptied box brings back six stars, the length of the value it was bound to, so
  // neither the typed text nor the deletion was kept.
  Retype(u"");
  MoveFocusAway();
  EXPECT_EQ(Shown(), u"******");
}

TEST_F(EditBoxTest, LetsTheOwnerChangeOrRefuseAPasswordsKeys) {
  Bind(VALUE_PASSWORD, SingleData{0, 8}, TypedValue::Text(u""), {{ATTR_REPORT_PASSWORD, true}});
  std::u16string committed;
  box->SetCallback([&](const WidgetEvent& event) {
    if (event.Value()) committed = event.Value()->AsText();
    // The event points at the character being typed, so the owner can change it in place or mark
    // it as refused before the box takes it. Here "a!b-" becomes "Ab-".
    const auto* typed = event.Extra<PasswordKey>();
    if (typed && *typed->character == u'a') *typed->character = u'A';
    if (typed && *typed->character == u'!') *typed->character = PasswordKey::REFUSED;
  });
  machine.Type(u"a!b-\r");
  EXPECT_EQ(committed, u"Ab-");
}

TEST_F(EditBoxTest, RefusesKeysWithoutRoomForText) {
  // With default value data there is no room for any character. Typing, Backspace, plus and Enter
  // all go without an event, even with commit on change.
  Bind(VALUE_STRING, {}, TypedValue::Text(u"fixed"), {{ATTR_COMMIT_ON_CHANGE, true}});
  machine.Type(u"a \b+\r");
  EXPECT_THAT(events, IsEmpty());
  EXPECT_EQ(Shown(), u"fixed");
}

TEST_F(EditBoxTest, KeepsTheOwnersCorrectionAndSurvivesItsOwnRemoval) {
  Bind(VALUE_UINT8, RangeData{0, 255}, TypedValue::Number(1));
  box->SetCallback([&](const WidgetEvent& event) {
    // The owner sets another value while the commit is still being reported. The box must not
    // write its typed 250 over that afterwards.
    if (event.code == EVENT_CLICK) box->SetValue(TypedValue::Number(223));
  });
  Retype(u"250\r");
  EXPECT_EQ(Shown(), u"223");

  // This callback answers any event, so the first Backspace removes the box from within its own
  // key handling.
  box->SetCallback([&](const WidgetEvent&) { box->GetElement()->RemoveFromParent(); });
  machine.Press(key::BACKSPACE);
  EXPECT_EQ(page->GetFirstChild(), nullptr);
}

TEST_F(EditBoxTest, OpensTheInputPanelOnAClickAndClosesItOnEnter) {
  // The application keeps a pointer to the panel beyond this test, so the panel has static
  // storage.
  static struct : CInputPanel {
    void Open(InputPanelMode wanted) override { mode = wanted; }
    void Close() override { mode = INPUT_PANEL_OFF; }
    bool IsPointerHeldInside() const override { return false; }
    InputPanelMode mode = INPUT_PANEL_OFF;
  } panel;
  Bind(VALUE_UINT8, RangeData{0, 9}, TypedValue::Number(1));
  // The first click comes before a panel is set, and must work without one.
  Click(box);
  GetApplication().SetInputPanel(&panel);
  Click(box);
  EXPECT_EQ(panel.mode, INPUT_PANEL_DIGITS);
  machine.Press(key::ENTER);
  EXPECT_EQ(panel.mode, INPUT_PANEL_OFF);
  // Hex input needs letters, so the same box now asks for the full panel instead of the digits.
  box->SetValueData(RangeData{0, 9, 1, DISPLAY_HEX});
  Click(box);
  EXPECT_EQ(panel.mode, INPUT_PANEL_FULL);
}

TEST(EditRangeTest, DoesNotWrapAtTheEndsOfSixtyFourBits) {
  using enum EditRange::Direction;
  const EditRange all({0, UINT64_MAX, 10}, VALUE_UINT64);
  // A step that would pass the end leaves the value alone: adding 10 to the maximum minus 9 would
  // overflow, while from the maximum minus 10 it lands exactly on the end.
  EXPECT_EQ(all.StepEditValue(UINT64_MAX - 9, UP), UINT64_MAX - 9);
  EXPECT_EQ(all.StepEditValue(UINT64_MAX - 10, UP), UINT64_MAX);
  EXPECT_EQ(all.StepEditValue(9, DOWN), 9u);

  const EditRange both({Signed(INT64_MIN), INT64_MAX, 10}, VALUE_INT64);
  EXPECT_EQ(both.StepEditValue(INT64_MAX, UP), Signed(INT64_MAX));
  EXPECT_EQ(both.StepEditValue(5, DOWN), Signed(-5));
  // The grid starts at the minimum, -9223372036854775808, so with a step of 10 its values around
  // zero are -8 and 2. Snapping takes the lower one.
  EXPECT_EQ(both.SnapEditValue(0), Signed(-8));
}

}  // namespace
