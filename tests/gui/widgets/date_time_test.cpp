/*
 * Checks the date and time editors and the clock on a simulated machine whose firmware time and
 * timers the tests control. An editor opens on Enter or a click, is changed column by column, and
 * closes by setting the value or discarding the changes. On the way it tells its owner to pause
 * and resume refreshing, and the tests compare these reports in order. The clock tests set the
 * firmware time, let the machine run and read the labels.
 */
#include "engine/hii/hii_strings.h"
#include "gui/gui_fixture.h"
#include "gui/widgets/button/button.h"
#include "gui/widgets/clock/clock.h"
#include "gui/widgets/date_editor/date_editor.h"
#include "gui/widgets/time_editor/time_editor.h"
#include "platform/firmware.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class DateTimeEditorTest : public GuiTest {
 protected:
  template <typename T>
  T* Make(ValueKind kind, const DateTimeValue& value) {
    // The height of 0 is a placeholder, since automatic height gives the editor its real one,
    // closed or open.
    T* editor =
        Place<T>(page, 100, 100, 250, 0,
                 {{ATTR_FOCUSABLE, true}, {ATTR_AUTO_HEIGHT, true}, {ATTR_COLUMN_WIDTH, 80}, {ATTR_COLUMN_HEIGHT, 32}});
    Listen(editor);
    editor->SetValueKind(kind);
    editor->SetValue(TypedValue::DateTime(value));
    return editor;
  }

  template <typename T>
  T* Open(ValueKind kind, const DateTimeValue& value) {
    // The editor has to be focused before Enter can open it, and opening already reports a pause.
    T* editor = Make<T>(kind, value);
    Focus(editor);
    machine.Press(key::ENTER);
    return editor;
  }

  std::vector<std::string> TakeReports() {
    std::vector<std::string> reports;
    // Empties the event list and keeps refreshes and clicks alone. A click with a value means set,
    // and one without a value means cancel.
    for (const WidgetEvent& event : std::exchange(events, {})) {
      if (event.code == EVENT_REFRESH) reports.push_back(event.Number() == REFRESH_PAUSE ? "pause" : "resume");
      if (event.code == EVENT_CLICK) reports.push_back(event.Value() ? "set" : "cancel");
    }
    return reports;
  }
};

// Values are written year, month, day, but column 0 is the day, 1 the month and 2 the year. A step
// wraps within its column without carrying: December goes to January of the same year, and 1990
// goes down to 2100. Changing month or year pulls the day back to the last valid one, as from
// January 31 to February 29 in 2024. Day 40 of month 0 shows that an invalid start is brought into
// range by a step.
TEST_F(DateTimeEditorTest, StepsFollowTheCalendar) {
  struct Case {
    DateTimeValue from;
    int column;
    sandbox::Key pressed;
    DateTimeValue to;
  };
  const Case cases[] = {
      {{2023, 2, 28}, 0, key::UP, {2023, 2, 1}},   {{2000, 2, 28}, 0, key::UP, {2000, 2, 29}},
      {{2100, 2, 1}, 0, key::DOWN, {2100, 2, 28}}, {{2024, 1, 31}, 1, key::UP, {2024, 2, 29}},
      {{2024, 12, 5}, 1, key::UP, {2024, 1, 5}},   {{2024, 2, 29}, 2, key::UP, {2025, 2, 28}},
      {{1990, 6, 1}, 2, key::DOWN, {2100, 6, 1}},  {{2024, 0, 40}, 0, key::UP, {2024, 0, 1}},
  };
  for (const Case& test : cases) {
    auto* editor = Open<CDateEditor>(VALUE_DATE, test.from);
    // The second argument repeats the key, so column 0 gets no press at all.
    machine.Press(key::RIGHT, test.column);
    machine.Press(test.pressed);
    machine.Press(key::ENTER);
    EXPECT_EQ(editor->GetValue().AsDateTime(), test.to) << &test - cases;
  }
}

TEST_F(DateTimeEditorTest, ButtonsEditTheTimeAndSetReportsIt) {
  auto* editor = Open<CTimeEditor>(VALUE_TIME, {.hour = 23, .minute = 0, .second = 59});
  // Open, the editor is four rows high, each of the column height of 32.
  EXPECT_EQ(editor->GetElement()->GetHeight(), 4 * 32);
  // Hour 23 wraps to 0 and minute 0 to 59, neither touching its neighbour. The buttons leave the
  // keyboard's column at 0, so Left wraps to the seconds and Up takes them from 59 to 0. That
  // makes 00:59:00.
  Click(editor->GetIncrementButton(0));
  Click(editor->GetDecrementButton(1));
  machine.Press(key::LEFT);
  machine.Press(key::UP);
  EXPECT_EQ(editor->GetColumnLabel(1)->GetText(), u" 59 ");
  Click(editor->GetSetButton());

  // The value is read from the list before TakeReports empties it.
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[1].Value()->AsDateTime(), (DateTimeValue{.minute = 59}));
  EXPECT_THAT(TakeReports(), ElementsAre("pause", "set", "resume"));
  EXPECT_EQ(editor->GetValueLabel()->GetText(), u"00:59:00");
  EXPECT_EQ(editor->GetElement()->GetHeight(), editor->GetValueLabel()->GetElement()->GetHeight());

  // The first Enter opens the editor and the second sets the value. Setting by key resumes twice
  // where the button resumes once, so an owner has to accept a resume without a pause of its own.
  machine.Press(key::ENTER, 2);
  EXPECT_THAT(TakeReports(), ElementsAre("pause", "set", "resume", "resume"));
}

// Nothing else opens it for a user who has only the pointer.
TEST_F(DateTimeEditorTest, AClickOpensItUnlessGreyedSoThatThePointerAloneSetsTheDate) {
  auto* editor = Make<CDateEditor>(VALUE_DATE, {2024, 3, 5});
  // Greying has to keep the editor closed, and the same click opens it once the state is normal.
  editor->SetState(WIDGET_GREYED);
  Click(editor);
  EXPECT_FALSE(editor->IsOpen());
  editor->SetState(WIDGET_NORMAL);
  Click(editor);
  ASSERT_TRUE(editor->IsOpen());
  Click(editor->GetIncrementButton(0));
  Click(editor->GetSetButton());
  EXPECT_EQ(editor->GetValue().AsDateTime(), (DateTimeValue{2024, 3, 6}));
  EXPECT_THAT(TakeReports(), ElementsAre("pause", "set", "resume"));
}

TEST_F(DateTimeEditorTest, LeavingDiscardsTheColumns) {
  constexpr DateTimeValue DATE = {2024, 3, 5};
  auto* editor = Open<CDateEditor>(VALUE_DATE, DATE);
  // Greying must stay the last way, because the Enter that ends each round cannot reopen a greyed
  // editor and so adds no further pause to the reports.
  const std::function<void()> ways[] = {[&] { machine.Press(key::ESC); }, [&] { machine.Click(700, 500); },
                                        [&] { Click(editor->GetCancelButton()); },
                                        [&] { editor->SetState(WIDGET_GREYED); }};
  for (const auto& leave : ways) {
    // The label starts from 05 in each round, so the step made in the previous round was dropped
    // with the columns.
    EXPECT_EQ(editor->GetColumnLabel(0)->GetText(), u" 05 ");
    machine.Press(key::UP);
    leave();
    EXPECT_EQ(editor->GetValue().AsDateTime(), DATE);
    EXPECT_EQ(Focused(), editor->GetElement());
    machine.Press(key::ENTER);
  }
  // Just the cancel button reports a cancel. The other ways pause and resume without telling of a
  // decision.
  EXPECT_THAT(TakeReports(),
              ElementsAre("pause", "resume", "pause", "resume", "pause", "cancel", "resume", "pause", "resume"));
}

TEST_F(DateTimeEditorTest, KeysForThePageCloseItButACharacterOrAScreenshotDoesNot) {
  for (const sandbox::Key pressed : {key::TAB, key::PAGE_DOWN, key::F7}) {
    auto* editor = Open<CDateEditor>(VALUE_DATE, {2024, 3, 5});
    // The character and F12 come first, while the editor is open, and must leave it so. Each of
    // the three keys then closes it without a set or a cancel.
    machine.Type(u"x");
    machine.Press(key::F12);
    EXPECT_TRUE(editor->IsOpen());
    machine.Press(pressed);
    EXPECT_FALSE(editor->IsOpen());
    EXPECT_THAT(TakeReports(), ElementsAre("pause", "resume"));
  }
}

TEST_F(DateTimeEditorTest, ItsOwnerMayDestroyItOnSet) {
  auto* editor = Open<CDateEditor>(VALUE_DATE, {2024, 3, 5});
  // The removal runs inside the editor's own click handling. The key pressed afterwards must not
  // reach the removed editor either.
  editor->SetCallback([editor](const WidgetEvent&) { editor->GetElement()->RemoveFromParent(); });
  Click(editor->GetSetButton());
  machine.Press(key::UP);
  EXPECT_EQ(page->GetFirstChild(), nullptr);
}

using ClockWidgetTest = GuiTest;

TEST_F(ClockWidgetTest, FollowsTheFirmwareClock) {
  EFI_TIME time = {.Year = 2024, .Month = 3, .Day = 5, .Hour = 23, .Minute = 59, .Second = 58};
  // The time is set before the clock is placed, so the labels are right at once and not just after
  // a tick.
  ASSERT_EQ(RuntimeServices()->SetTime(&time), EFI_SUCCESS);
  auto* clock = Place<CClock>(page, 0, 0, 176, 48);
  const auto shown = [clock] {
    return clock->GetDateLabel()->GetText() + u" " + clock->GetWeekdayLabel()->GetText() + u" " +
           clock->GetTimeLabel()->GetText();
  };
  EXPECT_EQ(shown(), u"03/05/2024 Tuesday 23:59") << "before the first tick";
  // Two and a half seconds from 23:59:58 cross midnight, which has to change date, weekday and
  // time together.
  machine.RunFor(2500);
  EXPECT_EQ(shown(), u"03/06/2024 Wednesday 00:00");
  for (const CLabel* label : {clock->GetDateLabel(), clock->GetWeekdayLabel(), clock->GetTimeLabel()}) {
    EXPECT_LE(label->MeasureWidth(), label->GetElement()->GetWidth());
  }

  clock->GetElement()->RemoveFromParent();
  // Lets time go on after the removal, when a timer left running would call into a clock that is
  // gone.
  machine.RunFor(200);
}

TEST_F(ClockWidgetTest, NamesTheWeekdayInTheLanguageOfSetupAndFitsIt) {
  const std::pair<const char*, std::u16string_view> languages[] = {
      {"en-US", u"Tuesday"}, {"fr-FR", u"Mardi"},  {"de-DE", u"Dienstag"}, {"es-ES", u"Martes"}, {"ru-RU", u"Вт"},
      {"ja-JP", u"火曜日"},  {"ko-KR", u"화요일"}, {"zh-CN", u"星期二"},   {"zh-TW", u"星期二"}};
  // One clock serves all languages, so it has to pick up a change of language while it is shown.
  auto* clock = Place<CClock>(page, 0, 0, 176, 48);
  const CLabel* weekday = clock->GetWeekdayLabel();
  for (const auto& [language, tuesday] : languages) {
    SetCurrentLanguage(language);
    for (uint8_t day = 3; day <= 9; ++day) {  // from Sunday to Saturday
      EFI_TIME time = {.Year = 2024, .Month = 3, .Day = day, .Hour = 12};
      ASSERT_EQ(RuntimeServices()->SetTime(&time), EFI_SUCCESS);
      // Slightly more than a second, so that the clock ticks at least once with the new time and
      // language.
      machine.RunFor(1100);
      if (day == 5) {
        EXPECT_EQ(weekday->GetText(), tuesday);
      }
      // The plus turns the day into an int, which prints as a number and not as a character.
      EXPECT_LE(weekday->MeasureWidth(), weekday->GetElement()->GetWidth()) << language << " " << +day;
    }
  }
  // The language is set outside the fixture, so it is put back for the tests that follow.
  SetCurrentLanguage("en-US");
}

TEST_F(ClockWidgetTest, ReportsClicksUnlessGreyed) {
  auto* clock = Place<CClock>(page, 0, 0, 176, 48);
  Listen(clock);
  Focus(clock);
  // Tries the clock's area, its button and Enter, each of which counts as one click. Enter arrives
  // because the clock was focused beforehand.
  const auto useIt = [&] {
    Click(clock);
    Click(clock->GetButton());
    machine.Press(key::ENTER);
    return TakeEventCodes();
  };
  EXPECT_THAT(useIt(), ElementsAre(EVENT_CLICK, EVENT_CLICK, EVENT_CLICK));
  clock->SetState(WIDGET_GREYED);
  EXPECT_THAT(useIt(), IsEmpty());
}

}  // namespace
