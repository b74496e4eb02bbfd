#include <random>

#include "post/post_session.h"
#include "post/text/color_escape.h"
#include "post/text/text_drawing.h"
#include "post/text/text_metrics.h"
#include "post/text/text_values.h"
#include "post/text_fixture.h"

namespace {

using Lines = std::vector<std::u16string>;

class TextScreen : public TextScreenTest {
 protected:
  // What the console was sent.
  std::string Flush() {
    const size_t before = machine.Text().Transcript().size();
    MarkAllRowsDirty();
    FlushTextScreen();
    return machine.Text().Transcript().substr(before);
  }

  void ExpectConsoleShowsDrawBuffer() {
    for (size_t cell = 0; cell + 1 < CurrentPost().text.columns * CurrentPost().text.rows; ++cell) {
      const auto shown = machine.Text().Cell(cell % CurrentPost().text.columns, cell / CurrentPost().text.columns);
      ASSERT_EQ(shown.character, CurrentPost().text.draw->characters[cell]) << cell;
      ASSERT_EQ(shown.attribute, CurrentPost().text.draw->attributes[cell]) << cell;
    }
  }
};

TEST_F(TextScreen, FlushSkipsOnlyLongUnchangedStretches) {
  DrawStringAt(50, 3, u"x", KEEP_ATTRIBUTE);
  EXPECT_EQ(Flush(), "x");
  EXPECT_EQ(Flush(), "");
  DrawStringAt(10, 4, u"a", KEEP_ATTRIBUTE);
  DrawStringAt(11, 5, u"b", KEEP_ATTRIBUTE);
  DrawStringAt(97, 6, u"c", KEEP_ATTRIBUTE);
  EXPECT_EQ(Flush(), "          abc  ");
}

TEST_F(TextScreen, ConsoleFollowsAnyDrawingAndNeverScrolls) {
  std::mt19937 random(7);
  for (int pass = 0; pass < 200; ++pass) {
    const size_t column = random() % 110, row = random() % 35, width = random() % 120, height = random() % 6;
    const uint8_t attribute = random() % 3 * 0x17;
    DrawStringAt(column, row, std::u16string(width, u'a' + pass % 26), attribute);
    if (pass % 3 == 0) DrawPopupBox(column, row, width, height, attribute, BoxFrame::Lines, BoxShadow::Drop);
    // The flush has to get by without its line buffer too.
    if (pass % 10 == 0) machine.Pool().FailNth(1);
    Flush();
    ASSERT_NO_FATAL_FAILURE(ExpectConsoleShowsDrawBuffer()) << pass;
  }
  DrawStringAt(90, 30, std::u16string(5000, u'z'), PLAIN_ATTRIBUTE);
  Flush();
  ExpectConsoleShowsDrawBuffer();
}

TEST_F(TextScreen, TextDrawnAgainAfterAClearReappears) {
  for (int i = 0; i < 2; ++i) {
    ClearTextScreen();
    DrawStringAt(40, 2, u"again", PLAIN_ATTRIBUTE);
    EXPECT_NE(Flush().find("again"), std::string::npos);
  }
}

TEST_F(TextScreen, EscapesColourFromTheGivenAttributeAndTakeNoRoom) {
  DrawStringAligned(0, 10, 0, TextAlignment::Right, u"\x1b[1;31;44mR\x1b[;32;mG\x1b[42mB\x1b[mP", 0x07);
  Flush();
  EXPECT_EQ(machine.Text().Row(0), "      RGBP");
  EXPECT_EQ(AttributeOf(u"R"), 0x1C);
  EXPECT_EQ(AttributeOf(u"G"), 0x02);
  EXPECT_EQ(AttributeOf(u"B"), 0x27);
  EXPECT_EQ(AttributeOf(u"P"), 0x07);
  EXPECT_EQ(StripColorEscapes(u"\x1b[1;31;44ma\\x1b[;44;mb\x1b[3"), u"ab\x1b[3");
}

TEST_F(TextScreen, WrappingBreaksAtSpacesAndAlwaysEnds) {
  EXPECT_EQ(WrapTextLines(u"one two six", 5), (Lines{u"one", u"two", u"six"}));
  EXPECT_EQ(WrapTextLines(u"abcdefghijkl", 5), (Lines{u"abcde", u"fghij", u"kl"}));
  EXPECT_EQ(WrapTextLines(u"hello world of", 5), (Lines{u"hello", u"world", u"of"}));
  EXPECT_EQ(WrapTextLines(u"a\r\nb\n\rc", 5), (Lines{u"a", u"b", u"", u"c"}));
  EXPECT_EQ(WrapTextLines(u"abc", 0), (Lines{u"a", u"b", u"c"}));
  EXPECT_EQ(WrapTextLines(u"\x1b[;31;mred red \x1b[;32;mtea tea", 4),
            (Lines{u"\x1b[;31;mred", u"\x1b[;31;mred", u"\x1b[;32;mtea", u"\x1b[;32;mtea"}));
  EXPECT_EQ(WrapTextLines(u"\x1b[1;31;44m" + std::u16string(3000, u'x'), 1).size(), 3000u);
}

TEST_F(TextScreen, AWideGlyphTakesTwoCellsAndIsNeverHalved) {
  EXPECT_EQ(WrapTextLines(u"設定a保存", 3), (Lines{u"設", u"定a", u"保", u"存"}));
  EXPECT_EQ(WrapTextLines(u"設定", 1), (Lines{u"設", u"定"}));

  DrawStringAt(40, 0, u"設定a", KEEP_ATTRIBUTE);
  EXPECT_EQ(CurrentPost().text.draw->characters[44], u'a');
  EXPECT_EQ(Flush(), "設定a");
  DrawStringAt(40, 0, u"b", KEEP_ATTRIBUTE);
  EXPECT_EQ(Flush(), "b ");
  FillBoxLine(43, 0, 1, 1, PLAIN_ATTRIBUTE);
  EXPECT_EQ(Flush(), "  ");
  DrawStringAt(99, 0, u"設", KEEP_ATTRIBUTE);
  EXPECT_EQ(Flush(), " ");
}

TEST_F(TextScreen, FillLeavesTheLastColumnAndRow) {
  FillBoxLine(0, 0, 100, 31, 0x1F);
  Flush();
  EXPECT_EQ(machine.Text().Cell(98, 29).attribute, 0x1F);
  EXPECT_EQ(machine.Text().Cell(99, 29).attribute, PLAIN_ATTRIBUTE);
  EXPECT_EQ(machine.Text().Cell(98, 30).attribute, PLAIN_ATTRIBUTE);
}

TEST(TextValues, NumbersAndWeekdays) {
  EXPECT_EQ(StringToNumber(u"12ab", NumberBase::Decimal), 12u);
  EXPECT_EQ(StringToNumber(u"12aBg", NumberBase::Hex), 0x12ABu);
  EXPECT_EQ(static_cast<int64_t>(StringToNumber(u"-40", NumberBase::SignedDecimal)), -40);
  EXPECT_EQ(NumberToString(7) + NumberToString(123), u"07123");
  EXPECT_EQ(GetDayOfWeek(2026, 12, 18), 5u);
  EXPECT_EQ(GetDayOfWeek(2000, 2, 29), 2u);
  EXPECT_EQ(GetDayOfWeek(2100, 3, 1), 1u);
}

}  // namespace
