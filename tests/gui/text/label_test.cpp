/*
 * Checks a label's size, text placement and painting against both its layout and the pixels on the
 * screen. The label sits in the page's top left corner, so screen coordinates are also its own.
 * Ink settles the loop and then measures what was painted, so a test can change the label and
 * measure at once.
 */
#include "gui/text/label.h"

#include "gui/gui_fixture.h"
#include "gui/text/tooltip.h"

namespace {

constexpr int LINE = 22;  // at the default size of 18

struct LabelTest : GuiTest {
  // White stands out from the page. The body runs after the members below are set, and `element`
  // must stay after `label`, from which it comes.
  LabelTest() { element->SetForegroundColor(kit::WHITE); }

  // The bounding box of all that is not the page, in the label's coordinates, from that height down.
  kit::IntRect Ink(int fromY = 0) {
    // Starts from an empty rectangle and joins each pixel that differs from the page. It sees only
    // the top left 500 by 300 pixels, so a label has to stay within them.
    Settle();
    kit::IntRect ink;
    for (int y = fromY; y < 300; ++y) {
      for (int x = 0; x < 500; ++x) {
        if (machine.Screen().Pixel(x, y) != (PAGE_COLOR & 0xFFFFFF)) ink = ink.Union({x, y, x + 1, y + 1});
      }
    }
    return ink;
  }

  CLabel* label = page->Add<CLabel>();
  CElement* element = label->GetElement();
};

TEST_F(LabelTest, AutoSizingFitsTheElementToTheText) {
  element->SetAutoSizeBoth(true);
  label->SetText(u"OK");
  const int width = MeasureTextWidth(u"OK", label->GetTextPaint());
  EXPECT_EQ(element->GetScreenRect(), (kit::IntRect{0, 0, width, LINE + 4}));
  element->SetDrawShadow(true);
  // The escape sequence must take no width: only the shadow's 8 pixels are added, in height too,
  // 26 + 8 = 34.
  label->SetText(u"O\x1b[;31;mK");
  EXPECT_EQ(element->GetScreenRect(), (kit::IntRect{0, 0, width + 8, LINE + 12}));

  // Whatever the text, the width that was measured must be enough for it.
  element->SetDrawShadow(false);
  label->SetRightInset(10);
  for (std::u16string_view text : {u"Advanced Mode(F7)", u"AVAST, 1.125 V", u"Il1 iii WWW", u"Two\r\nlines here"}) {
    label->SetText(text);
    Settle();
    // The carriage return and line feed make one break, so the height is 2 * 22 + 4 = 48.
    const size_t lines = text.starts_with(u"Two") ? 2 : 1;
    EXPECT_EQ(label->GetTextLayout().lines.size(), lines);
    EXPECT_EQ(element->GetHeight(), static_cast<int>(lines) * LINE + 4);
  }

  element->SetAutoSizeBoth(false);
  element->SetAutoSizeHeight(true);
  element->SetWidth(70);
  label->SetText(u"one line too many");
  // At 70 pixels each of the four words gets its own line: 4 * 22 + 4 = 92.
  EXPECT_EQ(element->GetScreenRect(), (kit::IntRect{0, 0, 70, 4 * LINE + 4}));
}

TEST_F(LabelTest, TheTextIsPlacedByItsAlignments) {
  element->SetSize(400, 200);
  label->SetPadding(20, 0);
  label->SetText(std::u16string(u"HHHH"));  // the label must keep a copy
  const struct {
    Alignment alignment;
    int x, y;
  } cases[] = {{ALIGN_START, 46, 11}, {ALIGN_CENTER, 200, 100}, {ALIGN_END, 374, 189}};
  for (const auto& [alignment, x, y] : cases) {
    label->SetHorizontalAlignment(alignment);
    label->SetVerticalAlignment(alignment);
    const kit::IntRect ink = Ink();
    EXPECT_NEAR((ink.left + ink.right) / 2, x, 2) << +alignment;
    EXPECT_NEAR((ink.top + ink.bottom) / 2, y, 3) << +alignment;
  }
}

TEST_F(LabelTest, ATextTallerThanTheBoxShowsWholeLinesCentredAndEndsInAnEllipsis) {
  element->SetSize(200, 2 * LINE + 10);
  label->SetText(u"one two three four five six seven eight nine ten eleven twelve thirteen");
  for (const Alignment alignment : {ALIGN_START, ALIGN_CENTER, ALIGN_END}) {
    label->SetVerticalAlignment(alignment);
    const kit::IntRect ink = Ink();
    const std::vector<TextLine>& lines = label->GetTextLayout().lines;
    ASSERT_EQ(lines.size(), 2u) << +alignment;
    EXPECT_GE(ink.top, 0) << +alignment;
    EXPECT_LE(ink.bottom, element->GetHeight()) << "no line cut through, " << +alignment;
    // Two lines leave 54 - 44 = 10 pixels. Centring puts 5 above them, and the letters begin some
    // 4 lower, at 9; ALIGN_END gives the same here.
    EXPECT_NEAR(ink.top, alignment == ALIGN_START ? 4 : 9, 4) << +alignment;
    const std::u16string_view text = label->GetTextLayout().displayText;
    EXPECT_LT(lines[1].end, text.find(u"thirteen"));
  }
  // What an ellipsis adds beyond the last shown character of the second line.
  const int secondLine = 9 + LINE + 2;
  const kit::IntRect cut = Ink(secondLine);
  // Sets just the characters that were shown, which now fit without an ellipsis. The copy is
  // needed because substr points into the layout that SetText replaces.
  label->SetText(std::u16string(label->GetTextLayout().displayText.substr(0, label->GetTextLayout().lines[1].end)));
  EXPECT_GT(cut.right, Ink(secondLine).right + 5);
}

TEST_F(LabelTest, AnEmptyLabelShowsOnlyItsCaretAndAnUnchangedOneIsNotRepainted) {
  element->SetSize(100, 30);
  label->SetText(u"x");
  // Paints the first text, so that the label is no longer dirty when the same text is set again.
  Settle();
  label->SetText(u"x");
  EXPECT_FALSE(element->IsDirty());

  label->SetText(u"");
  EXPECT_TRUE(Ink().IsEmpty());
  label->SetCaretVisible(true);
  EXPECT_EQ(Ink().Width(), 1);
  EXPECT_EQ(Ink().Height(), 16);
}

TEST_F(LabelTest, ATooltipFitsItsTextAlsoAfterItWasFoldedAway) {
  CToolTip* tooltip = GetRootControl().GetToolTip();
  CElement* box = tooltip->GetElement();
  EXPECT_FALSE(box->IsVisible());
  // Stands for the folded state, from which a new text must restore the size even while the box is
  // hidden.
  box->SetSize(0, 0);

  tooltip->SetToolTipText(u"A text that is too long for a single line of three hundred pixels");
  // The text wraps at 300 pixels into two lines of 16; with the margins that makes 306 by 42.
  EXPECT_EQ(box->GetScreenRect(), (kit::IntRect{0, 0, 306, 2 * 16 + 4 + 6}));
  tooltip->SetToolTipText(u"Short");
  box->SetVisible(true);
  EXPECT_EQ(Ink(), (kit::IntRect{0, 0, tooltip->GetLabel()->MeasureWidth() + 6, 16 + 4 + 6}));
}

TEST_F(LabelTest, AShadowFallsToTheLowerRightAndAGlowAllRound) {
  element->SetSize(200, 100);
  label->SetPadding(20, 0);
  label->SetText(u"H");
  const kit::IntRect sharp = Ink();
  element->SetDrawShadow(true);
  const kit::IntRect shadowed = Ink();
  EXPECT_TRUE(shadowed.left == sharp.left && shadowed.right > sharp.right && shadowed.bottom > sharp.bottom);
  element->SetDrawShadow(false);
  label->SetGlowRadius(6);
  // The glow has to cover at least 2 pixels beyond the letter on every side; the padding gives it
  // room on the left.
  EXPECT_EQ(Ink().Intersection(sharp.Grown(2)), sharp.Grown(2));
}

}  // namespace
