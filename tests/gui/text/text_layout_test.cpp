/*
 * Checks how text is split into lines, placed in a box and drawn, by comparing line lists,
 * measured heights and pixels. Most tests pass text through SetLayoutText and DrawTextLayout, then
 * read layout.lines or the shared bitmap. The layout persists between calls to Draw, so a test
 * changes just the fields it is about and later checks inherit them. Expected widths come from
 * MeasureTextWidth with the same paint, while heights rely on lines that are 24 pixels apart.
 */
#include "gui/text/text_layout.h"

#include <gtest/gtest.h>

#include "gui/files/kit_file.h"
#include "kit/pixel_checks.h"
#include "kit/typeface.h"
#include "sandbox/machine.h"

namespace {

const kit::Paint PAINT = {.color = kit::WHITE, .textSize = 20};

float WidthOf(std::u16string_view text) { return static_cast<float>(MeasureTextWidth(text, PAINT)); }

class TextLayoutTest : public testing::Test {
 protected:
  // The text is drawn in the built-in face, as the file layer gives it.
  TextLayoutTest() { kit::SetFileSource(&KitFiles()); }

  // Clearing first matters because several tests draw repeatedly and then look at the ink of the
  // whole bitmap.
  void Draw(std::u16string_view text, const kit::Paint& paint = PAINT) {
    bitmap.Clear();
    kit::Canvas canvas(bitmap);
    SetLayoutText(layout, text, paint);
    DrawTextLayout(layout, canvas);
  }

  std::vector<std::u16string> Lines() const {
    std::vector<std::u16string> lines;
    // The start and end of a line are offsets into displayText, with end exclusive. The result is
    // therefore what the last layout put on each line, without the break characters or an
    // ellipsis.
    for (const TextLine& line : layout.lines)
      lines.push_back(layout.displayText.substr(line.start, line.end - line.start));
    return lines;
  }

  // The pixels that the caret adds.
  kit::IntRect CaretAt(std::u16string_view text, size_t index) {
    // Draws the text twice, without and with the caret, and XORs the two bitmaps. Equal pixels
    // become zero, so the ink left over is the caret alone. Both bitmaps must have the same size,
    // since they are walked with one index.
    layout.caretVisible = false;
    Draw(text);
    kit::Bitmap plain = std::exchange(bitmap, kit::Bitmap(200, 120));
    layout.caretVisible = true;
    layout.caretIndex = index;
    Draw(text);
    for (size_t i = 0; i < plain.Pixels().size(); ++i) plain.Pixels()[i] ^= bitmap.Pixels()[i];
    return InkBounds(plain);
  }

  sandbox::Machine machine;
  kit::Bitmap bitmap{200, 120};
  // The box covers the bitmap exactly, so aligning to the box's edges is aligning to the bitmap's.
  TextLayout layout = {.box = {0, 0, 200, 120}, .spacingExtra = 4};
};

// Both counts are in UTF-16 units. Breaking at words takes the spaces after the last fitting word
// even beyond the width, and stops behind a newline: "ab \n cd" gives 4. A word too long for the
// line is cut between characters. Breaking at characters counts one that begins before the limit
// though it ends after it, so "abcd" at the width of "ab" plus 1 gives 3. Text that isn't empty
// yields at least one whole character, even at width 0, so a caller's loop advances.
TEST_F(TextLayoutTest, LinesBreakAtWordsOrCharacters) {
  const struct {
    std::u16string_view text;
    float width;
    size_t words, characters;
  } cases[] = {
      {u"ab cd", WidthOf(u"ab c"), 3, 4},
      {u"ab cd", WidthOf(u"ab cd"), 5, 5},
      {u"ab cd", WidthOf(u"ab cd") - 1, 3, 5},
      {u"ab   cd", WidthOf(u"ab"), 5, 2},
      {u"ab \n cd", WidthOf(u"ab"), 4, 2},
      {u"abcd", WidthOf(u"ab") + 1, 2, 3},
      {u"abcd", 0, 1, 1},
      {u"a\nb", 500, 2, 3},
      {u"\U0001F600b", 1, 2, 2},
      {u"", 10, 0, 0},
  };
  for (const auto& line : cases) {
    EXPECT_EQ(FitWordsToWidth(line.text, PAINT, line.width), line.words) << &line - cases;
    EXPECT_EQ(FitCharsToWidth(line.text, PAINT, line.width), line.characters) << &line - cases;
  }
}

TEST_F(TextLayoutTest, APairIsOneCharacterAndATrailingHighSurrogateStandsAlone) {
  // A vector has no terminator behind its last unit, unlike a literal, so looking for the second
  // half of the pair would read past the end.
  const std::vector<char16_t> unterminated = {u'a', 0xD83D};
  EXPECT_EQ(WidthOf({unterminated.data(), 2}), WidthOf(u"a\U0001F600"));
  EXPECT_EQ(FitWordsToWidth({unterminated.data(), 2}, PAINT, 500), 2u);
}

// An empty text still has the height of one line. "one two one\ntwo" wraps to three lines, 3 * 24
// = 72, even in a mode that draws one. A box without width measures 0.
TEST_F(TextLayoutTest, HeightCountsWrappedLinesInEveryMode) {
  layout.box.right = WidthOf(u"one two");
  SetLayoutText(layout, u"", PAINT);
  EXPECT_EQ(MeasureLayoutHeight(layout), 24);
  SetLayoutText(layout, u"one two one\ntwo", PAINT);
  layout.wrapMode = WrapMode::OneLineAtWords;
  EXPECT_EQ(MeasureLayoutHeight(layout), 72);
  layout.box.right = 0;
  EXPECT_EQ(MeasureLayoutHeight(layout), 0);
}

TEST_F(TextLayoutTest, DrawingStopsBelowTheBoxOrAfterOneLineAndEndsTextItCutsInAnEllipsis) {
  using Texts = std::vector<std::u16string>;
  layout.box.right = WidthOf(u"one two");
  Draw(u"one two one\ntwo\n");
  // The newline at the end opens a fourth, empty line, and the space at which the first line wraps
  // belongs to no line.
  EXPECT_EQ(Lines(), (Texts{u"one two", u"one", u"two", u""}));
  EXPECT_EQ(layout.lines[3].baseline, 19 + 3 * 24);

  // The second line's top is at 24. A line after which text is left out makes room for the ellipsis, without the
  // spaces before it; the text itself is kept.
  const std::u16string spaced = u"one" + std::u16string(20, u' ') + u"two";
  // A bottom of 24 leaves no room for the second line and 25 admits it, although most of it lies
  // below the box. The flag cut tells whether text remains after the last line shown, which is
  // what calls for the ellipsis.
  const struct {
    WrapMode mode;
    float bottom;
    std::u16string_view text;
    Texts lines;
    bool cut;
  } cases[] = {
      {WrapMode::ManyLinesAtWords, 24, u"one two one\ntwo", {u"one t"}, true},
      {WrapMode::ManyLinesAtWords, 25, u"one two one\ntwo", {u"one two", u"one"}, true},
      {WrapMode::ManyLinesAtWords, 25, u"one two one", {u"one two", u"one"}, false},
      {WrapMode::ManyLinesAtCharacters, 24, u"one twoone", {u"one t"}, true},
      {WrapMode::ManyLinesAtCharacters, 25, u"one twoone", {u"one two", u"one"}, false},
      {WrapMode::OneLineAtWords, 120, u"one two one\ntwo", {u"one t"}, true},
      {WrapMode::OneLineAtWords, 120, u"one two   ", {u"one two   "}, false},
      {WrapMode::OneLineAtWords, 120, spaced, {u"one"}, true},
      {WrapMode::OneLineAtCharacters, 120, u"one twoone", {u"one t"}, true},
  };
  for (const auto& c : cases) {
    layout.wrapMode = c.mode;
    layout.box.bottom = c.bottom;
    Draw(c.text);
    EXPECT_EQ(Lines(), c.lines) << &c - cases;
    EXPECT_EQ(layout.displayText, c.text) << &c - cases;
    EXPECT_LE(InkBounds(bitmap).right, layout.box.right) << &c - cases;
    // A copy is needed because the reference drawing below reuses the bitmap.
    const std::vector<uint32_t> drawn(bitmap.Pixels().begin(), bitmap.Pixels().end());

    std::u16string shown;
    // Joins the expected lines with newlines, so that the reference drawing breaks at the same
    // places without wrapping.
    for (const std::u16string& line : c.lines) shown += (shown.empty() ? u"" : u"\n") + line;
    // The reference is drawn in a wide box with default settings. The narrow layout is put back
    // afterwards, as its right edge is set once before the loop.
    const TextLayout cutLayout = std::exchange(layout, {.box = {0, 0, 200, 120}, .spacingExtra = 4});
    Draw(shown + (c.cut ? u"\u2026" : u""));
    EXPECT_TRUE(std::ranges::equal(drawn, bitmap.Pixels())) << "drawn whole, ellipsis and all: " << &c - cases;
    layout = cutLayout;
  }

  // The box is far taller than the bitmap, so all 81 lines are laid out: one for each of the 80
  // newlines and a last one with the tab and carriage return. None of these characters may leave
  // ink.
  layout = {.box = {0, 0, 200, 5000}};
  Draw(std::u16string(80, u'\n') + u"\t\r");
  EXPECT_EQ(layout.lines.size(), 81u);
  EXPECT_EQ(InkArea(bitmap), 0);
}

// The width of four ideographs yields 3, because a break after the fourth would start the next
// line with the full stop. Likewise an opening bracket may not end a line, so three fitting
// characters yield 2.
TEST_F(TextLayoutTest, IdeographsBreakBetweenThemselvesButNotAroundTheirMarks) {
  const std::u16string_view text = u"启动设备。管理";
  const float width = WidthOf(u"启动设备");
  EXPECT_EQ(FitWordsToWidth(text, PAINT, width), 3u) << "the full stop stays with the ideograph before it";
  EXPECT_EQ(FitWordsToWidth(text, PAINT, WidthOf(u"启动设备。管")), 6u);
  EXPECT_EQ(FitWordsToWidth(u"启动「设备」", PAINT, WidthOf(u"启动「")), 2u) << "the bracket goes with what it opens";
  EXPECT_EQ(FitWordsToWidth(u"Linux启动", PAINT, WidthOf(u"Linux") + 1), 5u) << "Latin text before an ideograph";
  EXPECT_EQ(FitWordsToWidth(u"Boot Linux", PAINT, WidthOf(u"Boot Lin")), 5u) << "a Latin word stays whole";
}

TEST_F(TextLayoutTest, AlignmentMovesTheWholeBlock) {
  Draw(u"HI\nHI");
  const kit::IntRect topLeft = InkBounds(bitmap);
  // Two lines take 48 of the box's 120 pixels. Centring moves them by half of the remaining 72,
  // which is 36, and aligning to the bottom by all of it.
  layout.verticalAlignment = LayoutAlignment::Center;
  Draw(u"HI\nHI");
  EXPECT_EQ(InkBounds(bitmap), topLeft.Moved(0, 36));

  kit::Paint right = PAINT;
  right.textAlign = kit::TextAlign::Right;
  layout.verticalAlignment = LayoutAlignment::Bottom;
  Draw(u"HI\nHI", right);
  EXPECT_EQ(InkBounds(bitmap), topLeft.Moved(200 - MeasureTextWidth(u"HI", PAINT), 72));
  Draw(u"HI\r\nHI", right);
  EXPECT_EQ(InkBounds(bitmap), topLeft.Moved(200 - MeasureTextWidth(u"HI", PAINT), 72)) << "a line ends before CR LF";
  EXPECT_EQ(Lines(), (std::vector<std::u16string>{u"HI", u"HI"}));
}

TEST_F(TextLayoutTest, EscapesColourWhatFollowsThem) {
  // The escape character may be real or spelled out as a backslash and "x1b". A sequence with two
  // semicolons sets the colour of what follows, across newlines too. "[1;33m" with a single one
  // leaves the text white, and "[m" keeps the colour set before it.
  const std::pair<std::u16string_view, kit::Color> cases[] = {
      {u"\\x1b[;44;mH", 0xFFFFFF10},  {u"\x1B[0;31;40mH", 0xFFFF0037},
      {u"\\x1b[1;33;mH", 0xFFFFF100}, {u"\x1B[1;33mH", kit::WHITE},
      {u"\x1B[;99;mH", kit::BLACK},   {u"\x1B[m\x1B[;42;m\x1B[mH", 0xFFFF1010},
      {u"H\x1B[;42;m", kit::WHITE},   {u"\x1B[0;0;0;0;0;0m\x1B[;40;m\n H", 0xFF10FF10},
  };
  for (const auto& [text, color] : cases) {
    Draw(text);
    // Blended edge pixels are expected to be smaller numbers than fully covered ones, so the
    // maximum is the text colour itself.
    EXPECT_EQ(std::ranges::max(bitmap.Pixels()), color);
    // The ink stays narrower than one H, so no part of the sequence was drawn as text.
    EXPECT_LT(InkBounds(bitmap).Width(), WidthOf(u"H"));
  }
}

// The caret is one pixel wide and 16 high, from 3 below the top of its line, hence 27 on the
// second line. Index 4 is the first character after the wrap and belongs to the new line, not to
// the end of the old one. Index 6, the end of the text, is valid too, as is the empty line after a
// final newline.
TEST_F(TextLayoutTest, TheCaretFollowsItsCharacterOntoTheNextLine) {
  const int afterOn = MeasureTextWidth(u"on", PAINT);
  layout.box.right = WidthOf(u"one ");
  EXPECT_EQ(CaretAt(u"one on", 2), (kit::IntRect{afterOn, 3, afterOn + 1, 19}));
  EXPECT_EQ(CaretAt(u"one on", 4), (kit::IntRect{0, 27, 1, 43}));
  EXPECT_EQ(CaretAt(u"one on", 6), (kit::IntRect{afterOn, 27, afterOn + 1, 43}));
  EXPECT_EQ(CaretAt(u"on\n", 3), (kit::IntRect{0, 27, 1, 43}));
  layout.wrapMode = WrapMode::OneLineAtCharacters;
  EXPECT_EQ(CaretAt(u"one", 2), (kit::IntRect{afterOn, 3, afterOn + 1, 19}));
}

}  // namespace
