/*
 * Checks option lists, alone, in a modal dialog and inside a popup field, along with the markup
 * that options may carry in their text. The fixture binds options and a chosen index to a widget,
 * focuses it and logs its events; tests then press keys or click and compare the highlighted rows,
 * the rows in view and the reported choices. Moving the highlight reports nothing, and a choice
 * comes as an EVENT_CLICK with the row's index. A popup shows its list only while open and holds
 * back live refresh for that time, so the ways of closing it are checked for giving that back.
 */
#include "gui/widgets/option_list/option_list.h"

#include "engine/support/print.h"
#include "gui/containers/group_container/group_container.h"
#include "gui/gui_fixture.h"
#include "gui/widgets/button/button.h"
#include "gui/widgets/list_item/list_item.h"
#include "gui/widgets/option_list/option_markup.h"
#include "gui/widgets/popup_select/popup_select.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using Texts = std::vector<std::u16string>;

// Given to the list as its focused background and used for nothing else, so HighlightedRows can
// find rows by this colour.
constexpr kit::Color HIGHLIGHT = 0xFF0000FF;
constexpr kit::Color PLAIN = 0xFFEEEEEE;

// The numbers start at 0, so the text names the row's index: Numbered(25) ends with "Option 24".
Texts Numbered(int count) {
  Texts texts;
  for (int index = 0; index < count; ++index) texts.push_back(Format(u"Option %d", index));
  return texts;
}

// One fixture for both widgets; the aliases below it only give the tests their suite names.
class OptionsTest : public GuiTest {
 protected:
  template <typename T>
  T* Make(Texts options, int chosen = 0) {
    T* widget = Place<T>(page, 100, 100, 240, 40,
                         {{ATTR_FOCUSABLE, true},
                          {ATTR_FONT_SIZE, 16},
                          {ATTR_TEXT_COLOR, PLAIN},
                          {ATTR_LIST_BACKGROUND_FOCUSED, HIGHLIGHT},
                          {ATTR_CANCEL_ON_OUTSIDE_RELEASE, true},
                          {ATTR_POPUP_BUTTON_WIDTH, 24},
                          {ATTR_POPUP_BUTTON_HEIGHT, 24}});
    // Listening starts before the options and the value are set, so a widget that reported its own
    // binding would fail the tests that expect no events.
    Listen(widget);
    widget->SetDataKind(DATA_OPTIONS);
    widget->SetValueData(OptionsData{std::move(options)});
    widget->SetValueKind(VALUE_ONE_OF);
    widget->SetValue(TypedValue::Number(chosen));
    // Keys go to the widget with the focus, so without this the key presses of the tests would not
    // reach it.
    Focus(widget);
    return widget;
  }

  // Empties the log and fails on any event other than a click. A click without a number becomes
  // 4294967295, which matches no row.
  std::vector<uint32_t> TakeChoices() {
    std::vector<uint32_t> choices;
    for (const WidgetEvent& event : std::exchange(events, {})) {
      EXPECT_EQ(event.code, EVENT_CLICK);
      choices.push_back(event.Number().value_or(-1));
    }
    return choices;
  }

  // Reads the colours that the rows really have instead of asking the list for its index, so a
  // highlight left behind on a second row shows up.
  static std::vector<int> HighlightedRows(const COptionList* list) {
    std::vector<int> rows;
    for (int index = 0; index < list->GetRowCount(); ++index) {
      if (list->GetRow(index)->GetElement()->GetBackgroundColor() == HIGHLIGHT) rows.push_back(index);
    }
    return rows;
  }

  // Compares top and bottom only, and a row that is partly cut off does not count as in view.
  static bool IsInView(const COptionList* list, int index) {
    const kit::IntRect row = list->GetRow(index)->GetElement()->GetScreenRect();
    const kit::IntRect frame = list->GetElement()->GetScreenRect();
    return row.top >= frame.top && row.bottom <= frame.bottom;
  }
};

using OptionListTest = OptionsTest;
using PopupSelectTest = OptionsTest;

TEST(OptionMarkupTest, BelievesNoLengthBeyondTheText) {
  // The length FF is 255, far more than the five characters that follow, so the text ends where
  // the string does.
  EXPECT_EQ(ParseColorMarkup(u"[:C,FF,FFFF0000,FF000000]Short")->text, u"Short");
  // A header that breaks off still gives a result, with an empty text.
  EXPECT_EQ(ParseColorMarkup(u"[:C,05,FF")->text, u"");
  // Only capital hex digits count and small ones read as 0, so FFff0a00 becomes FF000000.
  EXPECT_EQ(ParseColorMarkup(u"[:C,01,FFff0a00,FF000000]x")->textColor, 0xFF000000);
  EXPECT_EQ(FindStatusMarker({{u"a", u"b", u"[:S,40,R,,,,]Hot"}})->text, u"Hot");
  // The length 255 exceeds the 200 characters present, and these are cut again to the limit of
  // 128.
  EXPECT_EQ(FindStatusMarker({{u"a", u"b", u"[:S,FF,R,,,,]" + std::u16string(200, u'x')}})->text.size(), 128u);
  // Without the closing bracket there is no status marker at all, unlike the colour markup above.
  EXPECT_FALSE(FindStatusMarker({{u"a", u"b", u"[:S,05,R,,,,"}}));
}

TEST_F(OptionListTest, KeysMoveOneHighlightAndKeepItInView) {
  auto* list = Make<COptionList>(Numbered(25));
  // Ten of the 25 rows show at a time, with 8 pixels more for the list's own edges.
  EXPECT_EQ(list->GetElement()->GetHeight(), 10 * list->GetRow(0)->GetElement()->GetHeight() + 8);

  // Each step starts from the row of the one before. PAGE_DOWN goes to the bottom of the next
  // page: with 0 to 9 in view, to 19. DOWN then scrolls to 11 to 20, and PAGE_UP goes to the top
  // of the page before, 11 - 10 = 1. From 19 a page down would be 29 and stops at 24; UP and DOWN
  // stop at the ends too.
  const std::pair<sandbox::Key, int> steps[] = {
      {key::UP, 0},   {key::PAGE_UP, 0}, {key::PAGE_DOWN, 19}, {key::DOWN, 20},      {key::PAGE_UP, 1},
      {key::END, 24}, {key::DOWN, 24},   {key::HOME, 0},       {key::PAGE_DOWN, 19}, {key::PAGE_DOWN, 24}};
  for (const auto& [pressed, row] : steps) {
    machine.Press(pressed);
    // Gives scrolling the time to finish before positions are read.
    machine.RunFor(150);
    EXPECT_THAT(HighlightedRows(list), ElementsAre(row));
    EXPECT_TRUE(IsInView(list, row)) << row;
  }
  EXPECT_THAT(events, IsEmpty());
}

TEST_F(OptionListTest, RowsThatWrapScrollWithinTheHeightLimitToTheLast) {
  Texts options;
  for (const std::u16string& number : Numbered(30)) options.push_back(number + u" of a name too long for one line");
  auto* list = Make<COptionList>(options);
  EXPECT_GT(list->GetRow(0)->GetElement()->GetHeight(), list->GetRow(0)->GetLabel()->GetElement()->GetHeight() / 2);
  EXPECT_GT(list->GetElement()->GetHeight(), 300) << "ten wrapped rows";
  // Ten wrapped rows exceed the limit, so fewer show at once, and keeping a row in view must go by
  // real heights rather than by a count of ten.
  list->FitWithin(300);
  EXPECT_LE(list->GetElement()->GetHeight(), 300);
  // END reaches row 29 and UP goes back to 28, the row expected after the loop.
  for (const sandbox::Key pressed : {key::END, key::UP}) {
    machine.Press(pressed);
    machine.RunFor(150);
    const int row = HighlightedRows(list).at(0);
    EXPECT_TRUE(IsInView(list, row)) << row;
  }
  EXPECT_THAT(HighlightedRows(list), ElementsAre(28));
}

TEST_F(OptionListTest, ReportsRowsAndCancelling) {
  // The third option is a marker and not a choice, so it makes no row.
  auto* list = Make<COptionList>({u"Off", u"On", u"[:N,00,W,,,,]"});
  ASSERT_EQ(list->GetRowCount(), 2);
  // The sign keys report at once: 1, then 0. END only moves the highlight, and it takes ENTER to
  // report 1; the click on row 0 gives the last 0.
  machine.Press(u'-');
  machine.Press(u'+');
  machine.Press(key::END);
  machine.Press(key::ENTER);
  Click(list->GetRow(0));
  EXPECT_THAT(TakeChoices(), ElementsAre(1, 0, 1, 0));

  machine.Press(key::ESC);
  // A click outside cancels because Make sets ATTR_CANCEL_ON_OUTSIDE_RELEASE.
  machine.Click(700, 500);
  EXPECT_THAT(TakeEventCodes(), ElementsAre(EVENT_CANCEL, EVENT_CANCEL));
}

TEST_F(OptionListTest, DraggingScrollsWithoutChoosing) {
  auto* list = Make<COptionList>(Numbered(25));
  // Pulls the rows up by 220 pixels. Press and release both lie on the list, so only the distance
  // tells this from a click.
  machine.Drag(200, 330, 200, 110);
  machine.RunFor(1500);
  EXPECT_FALSE(IsInView(list, 0));
  EXPECT_THAT(events, IsEmpty());
}

TEST_F(OptionListTest, MarkupColoursARowUntilItIsBoundAgain) {
  // The length 05 takes "Turbo" and drops the rest. The first colour is for the text, the second
  // for the row's background.
  auto* list = Make<COptionList>({u"Plain", u"[:C,05,FFFF0000,FF00FF00]Turbo boost"});
  const CLabel* label = list->GetRow(1)->GetLabel();
  const kit::IntRect row = list->GetRow(1)->GetElement()->GetScreenRect();
  EXPECT_EQ(label->GetText(), u"Turbo");
  EXPECT_EQ(label->GetElement()->GetForegroundColor(), 0xFFFF0000);
  // Taken near the row's right corner, where the short text does not reach.
  EXPECT_EQ(Pixel(row.right - 5, row.top + 5), 0x00FF00u);

  // The label pointer is used again after this, so binding must reuse the row's widgets, and has
  // to clear the colours of the earlier markup from them.
  list->SetValueData(OptionsData{Numbered(2)});
  EXPECT_EQ(label->GetElement()->GetForegroundColor(), PLAIN);
  EXPECT_EQ(Pixel(row.right - 5, row.top + 5), 0u);
}

TEST_F(OptionListTest, AShorterBindingLeavesNoStaleRowOrIndex) {
  auto* list = Make<COptionList>(Numbered(25), 24);
  // Lets the list scroll down to row 24 first, so that there is an old scroll position which the
  // shorter binding could leave behind.
  machine.RunFor(150);
  list->SetValueData(OptionsData{Numbered(2)});
  // Index 7 lies beyond the two rows and is brought back to the last, so ENTER reports 1.
  list->SetValue(TypedValue::Number(7));
  machine.Press(key::ENTER);
  EXPECT_THAT(TakeChoices(), ElementsAre(1));
  // The surplus rows must leave the content element, not just be hidden, as they would still count
  // for scrolling.
  EXPECT_EQ(list->GetContentElement()->GetLastChild(), list->GetRow(1)->GetElement());
  EXPECT_TRUE(IsInView(list, 0));

  // With no rows there is no valid index, and the keys must neither report nor reach for a row.
  list->SetValueData(OptionsData{});
  for (const sandbox::Key pressed : {key::ENTER, key::END, key::PAGE_DOWN, sandbox::Key(u'+')}) machine.Press(pressed);
  EXPECT_THAT(events, IsEmpty());
}

TEST_F(OptionListTest, InADialogARowEndsTheModalLoop) {
  auto* list = Make<COptionList>(Numbered(4));
  auto* opener = Place<CButton>(page, 500, 100, 100, 40);
  // Stays empty until the loop returns, which tells a dialog that is still open from one that
  // ended with row 0.
  std::optional<uint16_t> chosen;
  opener->SetCallback(&context, [list, &chosen](const WidgetEvent& event) {
    if (event.code != EVENT_CLICK) return;
    GetApplication().SetFocusAll(list->GetElement());
    // The callback waits here until the dialog ends, while the click on the opener returns to the
    // test. The callback writes to a local of the test, so the dialog must end before the test
    // does.
    chosen = GetApplication().RunDialogLoop();
  });
  Click(opener);
  events.clear();
  ASSERT_TRUE(GetApplication().IsDialogOpen());

  Click(list->GetRow(2));
  EXPECT_FALSE(GetApplication().IsDialogOpen());
  EXPECT_EQ(chosen, 2);
  // In a dialog the row goes out as the result of the loop, and not as an event as well.
  EXPECT_THAT(events, IsEmpty());
}

TEST_F(OptionListTest, AListItemReportsClickAndEnter) {
  auto* item = Place<CListItem>(page, 0, 0, 200, 30);
  Listen(item);
  item->SetValueKind(VALUE_STRING);
  item->SetValue(TypedValue::Text(u"Drive"));
  Focus(item);
  Click(item);
  machine.Press(key::ENTER);
  EXPECT_THAT(TakeEventCodes(), ElementsAre(EVENT_CLICK, EVENT_CLICK));
  // An unused key returns false, so the caller can tell that the item did not take it.
  EXPECT_FALSE(item->OnKey(ACTION_TAB));
}

TEST_F(PopupSelectTest, OpensOnTheChosenRowAndReportsAnother) {
  auto* popup = Make<CPopupSelect>(Numbered(25), 20);
  EXPECT_EQ(popup->GetLabel()->GetText(), u"Option 20");
  machine.Press(key::ENTER);
  EXPECT_FALSE(GetApplication().IsLiveRefreshAllowed());
  EXPECT_THAT(HighlightedRows(popup->GetList()), ElementsAre(20));
  EXPECT_TRUE(IsInView(popup->GetList(), 20));
  // The wheel moves the highlight from 20 to 19 without reporting; ENTER then reports 19 and
  // closes the list, so the next click on the button opens it again.
  machine.Wheel(1);
  machine.Press(key::ENTER);

  Click(popup->GetButton());
  Click(popup->GetList()->GetRow(15));
  EXPECT_THAT(TakeChoices(), ElementsAre(19, 15));
  EXPECT_FALSE(popup->IsOpen());
  EXPECT_TRUE(GetApplication().IsLiveRefreshAllowed());
}

// Counts the element itself and everything beneath it, so a leaf gives 1. Rows made early would
// raise the number even if they were hidden.
size_t CountElements(const CElement* element) {
  size_t count = 1;
  for (const CElement* child : element->Children()) count += CountElements(child);
  return count;
}

// A closed list makes no rows, yet opens and steps with the options and the choice that it was given last.
TEST_F(PopupSelectTest, LaysOutItsOptionsOnlyWhenTheyAreWanted) {
  auto* popup = Make<CPopupSelect>(Numbered(3), 1);
  const size_t closed = CountElements(popup->GetElement());
  popup->SetValueData(OptionsData{Numbered(30)});
  popup->SetValue(TypedValue::Number(27));
  // Thirty options take no more elements than three did, since no row exists before the list
  // opens.
  EXPECT_EQ(CountElements(popup->GetElement()), closed);
  EXPECT_EQ(popup->GetLabel()->GetText(), u"Option 27");

  // Steps from 27 to 28 without opening the list.
  machine.Press(u'+');
  EXPECT_THAT(TakeChoices(), ElementsAre(28));
  popup->SetValueData(OptionsData{Numbered(12)});
  popup->SetValue(TypedValue::Number(10));
  // Opening makes the rows from the latest binding: 12 of them with 10 highlighted, and not the 30
  // bound before.
  machine.Press(key::ENTER);
  EXPECT_EQ(popup->GetList()->GetRowCount(), 12);
  EXPECT_THAT(HighlightedRows(popup->GetList()), ElementsAre(10));
  machine.Press(key::DOWN);
  machine.Press(key::ENTER);
  EXPECT_THAT(TakeChoices(), ElementsAre(11));
}

TEST_F(PopupSelectTest, EveryOtherWayOutReportsNothingAndKeepsTheChoice) {
  auto* popup = Make<CPopupSelect>(Numbered(5), 1);
  // Greying has to stay the last way: a greyed popup would not open for another round, and the
  // check after the loop needs it greyed.
  const std::function<void()> ways[] = {
      [&] { machine.Press(key::ESC); },
      [&] { machine.Press(key::LEFT); },
      [&] { Click(popup); },
      [&] { Click(popup->GetButton()); },
      [&] { machine.Click(700, 500); },
      [&] { GetApplication().ClearFocusAll(popup->GetElement()); },
      [&] { popup->SetState(WIDGET_GREYED); },
  };
  for (const auto& leave : ways) {
    Click(popup);
    // Moves the highlight from 1 to 3, so a way out that wrongly took it as the choice would be
    // noticed.
    machine.Press(key::DOWN, 2);
    ASSERT_TRUE(popup->IsOpen());
    leave();
    EXPECT_FALSE(popup->IsOpen());
    EXPECT_TRUE(GetApplication().IsLiveRefreshAllowed());
  }
  machine.Press(u'+');
  EXPECT_THAT(events, IsEmpty());

  popup->SetState(WIDGET_NORMAL);
  // The step gives 2, which proves that the choice is still 1 after all the rounds.
  machine.Press(u'+');
  EXPECT_THAT(TakeChoices(), ElementsAre(2));
}

TEST_F(PopupSelectTest, StatusAndMarkupLastOnlyAsLongAsTheirOption) {
  auto* popup = Make<CPopupSelect>({u"Off", u"On", u"[:S,05,R,,,,]Error!"}, 1);
  const auto expectShown = [&](std::u16string_view text, kit::Color color, bool framed) {
    EXPECT_EQ(popup->GetLabel()->GetText(), text);
    EXPECT_EQ(popup->GetLabel()->GetElement()->GetForegroundColor(), color);
    EXPECT_EQ(popup->GetButton()->GetElement()->IsVisible(), framed);
    EXPECT_EQ(popup->GetElement()->GetDrawOutline(), framed);
  };
  // While the status marker is bound, its text replaces the chosen "On", and the button and
  // outline disappear.
  expectShown(u"Error", 0xFFFF0037, false);

  // The new binding has no status to show, as its last option is an N marker. The field must
  // return to the chosen option, and the markup colour must go again once plain "Off" is chosen.
  popup->SetValueData(OptionsData{{u"Off", u"[:C,02,FF00FF00,FF000000]On", u"[:N,05,R,,,,]Error"}});
  popup->SetValue(TypedValue::Number(1));
  expectShown(u"On", 0xFF00FF00, true);
  popup->SetValue(TypedValue::Number(0));
  expectShown(u"Off", PLAIN, true);
}

// A view 300 high, with the field so far down that ten rows fit neither above nor below it.
TEST_F(PopupSelectTest, WithRoomForAllOnNeitherSideItTakesTheLargerAndNeverCoversItsField) {
  // The field is 40 high, so at 130 there are 130 pixels above and 300 - 170 = 130 below, and a
  // tie opens below. At 150 there are 150 above and 110 below, so the list goes above.
  for (const auto& [fieldY, opensAbove] : {std::pair{130, false}, {150, true}}) {
    auto* view = Place<CGroupContainer>(page, 0, 100, 400, 300);
    // This row is only as high as the field, so the room for the list has to be measured in the
    // view around it and not in the direct parent.
    auto* row = Place<CGroupContainer>(view->GetElement(), 0, fieldY, 400, 40);
    auto* popup = Place<CPopupSelect>(row->GetElement(), 100, 0, 240, 40,
                                      {{ATTR_FOCUSABLE, true}, {ATTR_FONT_SIZE, 16}, {ATTR_POPUP_BUTTON_WIDTH, 24}});
    popup->SetDataKind(DATA_OPTIONS);
    popup->SetValueData(OptionsData{Numbered(12)});
    popup->SetValueKind(VALUE_ONE_OF);
    popup->SetValue(TypedValue::Number(9));
    Focus(popup);
    machine.Press(key::ENTER);
    ASSERT_TRUE(popup->IsOpen());

    const kit::IntRect list = popup->GetList()->GetElement()->GetScreenRect();
    const kit::IntRect field = popup->GetElement()->GetScreenRect();
    const kit::IntRect room = view->GetElement()->GetScreenRect();
    EXPECT_EQ(list.bottom <= field.top, opensAbove) << fieldY;
    EXPECT_TRUE(list.bottom <= field.top || list.top >= field.bottom) << fieldY;
    EXPECT_TRUE(list.top >= room.top && list.bottom <= room.bottom) << fieldY;
    // The list is shorter than its twelve rows, so it must have scrolled to the chosen one near
    // the end.
    EXPECT_TRUE(IsInView(popup->GetList(), 9)) << fieldY;
    machine.Press(key::ESC);
    view->GetElement()->RemoveFromParent();
  }
}

TEST_F(PopupSelectTest, MayBeDestroyedByItsOwnerOrWhileOpen) {
  for (const bool byPointer : {false, true}) {
    auto* popup = Make<CPopupSelect>(Numbered(3));
    // The owner removes the popup from within the popup's own report, so the popup must not touch
    // its members once the callback returns. One round reports by a key on the closed field, the
    // other by a click on a row of the open list.
    popup->SetCallback([popup](const WidgetEvent&) { popup->GetElement()->RemoveFromParent(); });
    machine.Press(byPointer ? key::ENTER : sandbox::Key(u'+'));
    if (byPointer) Click(popup->GetList()->GetRow(1));
    EXPECT_EQ(page->GetFirstChild(), nullptr);
  }

  auto* popup = Make<CPopupSelect>(Numbered(3));
  machine.Press(key::ENTER);
  popup->GetElement()->RemoveFromParent();
  // A popup removed while open must still let live refresh go on, as nothing else would close it
  // later.
  EXPECT_TRUE(GetApplication().IsLiveRefreshAllowed());
}

}  // namespace
