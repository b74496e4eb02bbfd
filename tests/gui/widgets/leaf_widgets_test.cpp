/*
 * Puts small GUI widgets on a page, drives them with pointer, keys and running time, and checks
 * their geometry, pictures, texts and reported events. Make applies the attributes and sets the
 * normal state before a test gives the widget a value; one switch test also tries the opposite
 * order. Events gather in one list that TakeClicks empties, so its result covers only what
 * happened since the list was last emptied. A click on a switch or toggle only reports: its
 * picture changes once the test sets the new state. The last test draws the widgets in a column
 * for each look, saves a screenshot and samples a few pixels.
 */
#include "engine/hii/hii_strings.h"
#include "gui/widgets/animated_image_button/animated_image_button.h"
#include "gui/widgets/busy_spinner/busy_spinner.h"
#include "gui/widgets/button/button.h"
#include "gui/widgets/edit_box/edit_box.h"
#include "gui/widgets/gauge/gauge.h"
#include "gui/widgets/image_toggle/image_toggle.h"
#include "gui/widgets/labeled_image_view/labeled_image_view.h"
#include "gui/widgets/leaf_fixture.h"
#include "gui/widgets/progress_bar/progress_bar.h"
#include "gui/widgets/separator/separator.h"
#include "gui/widgets/switch/switch.h"
#include "gui/widgets/text_item/text_item.h"
#include "gui/widgets/value_field/value_field.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// A sweep of 270 degrees, from 135 to 405; the end lies past 360 so that it stays greater than the
// start.
constexpr AttributeRecord GAUGE[] = {
    {ATTR_GAUGE_START_ANGLE, 135},
    {ATTR_GAUGE_END_ANGLE, 405},
    {ATTR_GAUGE_BACKGROUND_ID, PICTURE_GAUGE_FACE},
    {ATTR_GAUGE_LAYER_A_ID, PICTURE_GAUGE_NEEDLE},
    {ATTR_GAUGE_LAYER_B_ID, PICTURE_GAUGE_HUB},
};

TEST_F(LeafTest, TextItemFollowsItsTextAndAsksForTheFocus) {
  // The height of 0 leaves the item to size itself by its text, with 30 as the least for a text of
  // one line.
  auto* item = Make<CTextItem>(At(10, 10, 120, 0), theme::PARAGRAPH, {{ATTR_MIN_HEIGHT, 30}});
  ShowText(item, u"Short");
  EXPECT_EQ(item->GetElement()->GetHeight(), 30);
  ShowText(item, u"A text that needs several lines at this width");
  EXPECT_GT(item->GetElement()->GetHeight(), 50);
  Click(item);
  EXPECT_THAT(TakeEventCodes(), ElementsAre(EVENT_FOCUS_REQUEST));
  // An empty text takes no room at all: the minimum of 30 does not hold here.
  ShowText(item, u"");
  EXPECT_EQ(item->GetElement()->GetHeight(), 0);

  // With a height of its own the item keeps its 40 pixels, whatever the text.
  auto* fixed = Make<CTextItem>(At(10, 200, 120, 40), theme::TEXT);
  ShowText(fixed, u"Old");
  EXPECT_EQ(fixed->GetContentElement()->GetScreenRect(), At(10, 200, 120, 40));
  ShowText(fixed, u"");
  EXPECT_THAT(fixed->GetLabel()->GetText(), IsEmpty());
}

TEST_F(LeafTest, ProgressBarFillsInWholePercent) {
  auto* bar = Make<CProgressBar>(At(0, 0, 202, 10), {});
  // Value, maximum and expected width, where a full bar is 200 of the 202 pixels. A maximum of 0
  // counts as 100, so 50 gives half; 9 of 7 stops at full. The third pair is one half, but its
  // value times 100 no longer fits 32 bits. 3 of 7 is 42.86 percent, cut to 42, hence 84 pixels
  // and not 85 or 86.
  const uint32_t cases[][3] = {{50, 0, 100}, {9, 7, 200}, {0x0800'0000, 0x1000'0000, 100}, {3, 7, 84}};
  for (const auto& [value, maximum, width] : cases) {
    bar->SetValue(TypedValue::Number(value), maximum);
    EXPECT_EQ(bar->GetBarElement()->GetWidth(), static_cast<int>(width)) << value;
  }
  // The last case is still shown. Its 84 pixels start at x = 1, after a margin of one, so 84 is
  // the last filled column and 85 is ground.
  EXPECT_EQ(Pixel(84, 5), 0xF08040u);
  EXPECT_EQ(Pixel(85, 5), 0xFFFFFFu);
}

TEST_F(LeafTest, SwitchAsksForTheOtherStateAndShowsOnlyWhatIsSet) {
  auto* toggle = Make<CSwitch>(At(0, 0, 128, 32), theme::SWITCH);
  // The right half stands for off, which the switch already shows, so nothing but the hover is
  // reported.
  machine.Click(100, 16);
  EXPECT_THAT(TakeEventCodes(), ElementsAre(EVENT_HOVER));
  machine.Click(20, 16);
  EXPECT_THAT(TakeClicks(), ElementsAre(1));
  // The click asked for 1, yet the off picture stays, now hovered and focused, because no value
  // has been set.
  EXPECT_EQ(ShownBy(toggle->GetContentElement()), PictureOf(PICTURE_SWITCH_OFF_HOVER_FOCUSED));

  toggle->SetValue(TypedValue::Number(1));
  machine.MoveTo(500, 500);
  EXPECT_THAT(TakeEventCodes(), ElementsAre(EVENT_HOVER_END));
  EXPECT_EQ(ShownBy(toggle->GetContentElement()), PictureOf(PICTURE_SWITCH_ON_FOCUSED));
  // Unlike a click on a half, the key has no side: it asks for the opposite of the value set, here
  // 0.
  machine.Press(key::ENTER);
  EXPECT_THAT(TakeClicks(), ElementsAre(0));
}

TEST_F(LeafTest, SwitchWithFewPicturesStillShowsItsState) {
  // Only the two plain pictures are given, so any focused or hovered look has to fall back on the
  // plain picture of the same state.
  auto* toggle = Make<CSwitch>(At(0, 0, 128, 32), theme::CONTROL,
                               {{ATTR_SWITCH_MODE, SWITCH_PWM_DC},
                                {ATTR_SWITCH_ID_ON, PICTURE_SWITCH_ON},
                                {ATTR_SWITCH_ID_OFF, PICTURE_SWITCH_OFF}});
  EXPECT_EQ(toggle->GetLeftLabel()->GetText(), u"PWM");
  Click(toggle);
  toggle->SetValue(TypedValue::Number(1));
  toggle->SetState(WIDGET_NORMAL);
  EXPECT_EQ(ShownBy(toggle->GetContentElement()), PictureOf(PICTURE_SWITCH_ON));
}

TEST_F(LeafTest, SwitchNamesItsHalvesInTheLanguageOfSetupAndFitsThem) {
  for (const char* language : {"en-US", "fr-FR", "de-DE", "es-ES", "ru-RU", "ja-JP", "ko-KR", "zh-CN", "zh-TW"}) {
    SetCurrentLanguage(language);
    auto* madeByStyle = Make<CSwitch>(At(0, 0, 128, 32), theme::SWITCH);
    // Added without Make, because Make would apply the style first. Here the value comes before
    // the style, and the halves must still get their names and fit.
    auto* madeByValue = page->Add<CSwitch>();
    madeByValue->SetValue(TypedValue::Number(1));
    std::vector<AttributeRecord> style = {{ATTR_Y, 40}, {ATTR_WIDTH, 128}, {ATTR_HEIGHT, 32}};
    style.insert(style.end(), theme::SWITCH.begin(), theme::SWITCH.end());
    madeByValue->ApplyAttributes(style);
    for (const CSwitch* toggle : {madeByStyle, madeByValue}) {
      for (const CLabel* label : {toggle->GetLeftLabel(), toggle->GetRightLabel()}) {
        EXPECT_FALSE(label->GetText().empty()) << language;
        // A label wider than its half would be cut, so a new translation has to pass this for both
        // orders of setup.
        EXPECT_LE(label->MeasureWidth(), label->GetElement()->GetWidth()) << language;
      }
    }
    // The two orders end in different spellings of the German names. Both are pinned here, so a
    // change to either path shows up.
    if (language == std::string_view("de-DE")) {
      EXPECT_EQ(madeByStyle->GetLeftLabel()->GetText() + madeByStyle->GetRightLabel()->GetText(), u"EinAus");
      EXPECT_EQ(madeByValue->GetLeftLabel()->GetText() + madeByValue->GetRightLabel()->GetText(), u"EINAUS");
    }
    // The next language puts its switches at the same places, so this pair leaves the page first.
    madeByStyle->GetElement()->RemoveFromParent();
    madeByValue->GetElement()->RemoveFromParent();
  }

  SetCurrentLanguage("en-US");
  auto* toggle = Make<CSwitch>(At(0, 0, 128, 32), theme::SWITCH);
  // The switch was named in English. Setting a value, even the 0 that it shows anyway, must read
  // the names again in the current language.
  SetCurrentLanguage("fr-FR");
  toggle->SetValue(TypedValue::Number(0));
  EXPECT_EQ(toggle->GetLeftLabel()->GetText() + toggle->GetRightLabel()->GetText(), u"OuiNon");
  // The language is not set through the page or the widget, so it is put back rather than left
  // French for what runs next.
  SetCurrentLanguage("en-US");
}

TEST_F(LeafTest, SpinnerStepsDownThroughItsFramesUntilItsHandlerStopsIt) {
  auto* spinner = Make<CBusySpinner>(At(0, 0, 48, 48), {});
  std::vector<int> shown;
  spinner->SetSpinnerStyle(SPINNER_TEN_FRAMES);
  spinner->SetTickHandler([&](uint64_t ticks) {
    // The frame has already stepped when the handler runs: the first entry is 1853, not 1854. The
    // ids go down to 1845 and then wrap to 1854, which makes ten frames.
    shown.push_back(spinner->GetShownImageId());
    if (ticks < 10) return;
    // Ten ticks of 24 degrees each.
    EXPECT_EQ(spinner->GetAngle(), 240);
    // The handler removes itself while it runs and uses its captures once more on the next line,
    // so the widget must keep the running callable alive until it returns.
    spinner->SetTickHandler(nullptr);
    spinner->RunSpinner(false);
  });
  spinner->RunSpinner(true);
  // Longer than ten ticks take. The list below has exactly ten entries, which shows that no tick
  // came after the stop, and stopping also sets the angle back to 0.
  machine.RunFor(500);
  EXPECT_THAT(shown, ElementsAre(1853, 1852, 1851, 1850, 1849, 1848, 1847, 1846, 1845, 1854));
  EXPECT_EQ(spinner->GetAngle(), 0);
}

TEST_F(LeafTest, ImageViewAndToggleShowThePicturesOfTheirState) {
  auto* view = Make<CImageView>(At(50, 0, 24, 24), theme::IMAGE_TOGGLE, {{ATTR_FOCUSABLE, false}});
  auto* toggle = Make<CImageToggle>(At(0, 0, 24, 24), theme::IMAGE_TOGGLE);
  Hover(view);
  EXPECT_EQ(ShownBy(view->GetOverlayElement()), PictureOf(PICTURE_TOGGLE_ON));
  // The click takes the pointer from the view to the toggle, so the view must drop its overlay.
  Click(toggle);
  EXPECT_EQ(ShownBy(view->GetOverlayElement()), nullptr);
  EXPECT_THAT(TakeEventCodes(), ElementsAre(EVENT_CLICK));
  // Still the off picture, lit by the pointer: the click was reported but did not switch the
  // toggle.
  EXPECT_EQ(ShownBy(toggle->GetContentElement()), PictureOf(PICTURE_TOGGLE_OFF_LIT));

  toggle->SetOn(true);
  EXPECT_EQ(ShownBy(toggle->GetContentElement()), PictureOf(PICTURE_TOGGLE_ON_LIT));
  machine.MoveTo(500, 500);
  EXPECT_EQ(ShownBy(toggle->GetContentElement()), PictureOf(PICTURE_TOGGLE_ON));
  EXPECT_EQ(ShownBy(toggle->GetOverlayElement()), PictureOf(PICTURE_TOGGLE_OFF_LIT));
}

TEST_F(LeafTest, InterruptedTransitionsLeaveThePictureInItsPlace) {
  using enum CAnimatedImageButton::Transition;
  auto* button = Make<CAnimatedImageButton>(At(0, 0, 200, 200), {}, {{ATTR_IMAGE_ID, PICTURE_GAUGE_FACE}});
  const CElement* front = button->GetFrontElement();
  for (const auto transition : {SLIDE, UNROLL}) {
    button->SetTransition(transition);
    // The second start comes while the first transition is half done. It must begin anew, so 200
    // later the picture is again near the middle, 100 of 200, and not at its end.
    for (int start = 0; start < 2; ++start) {
      button->StartImageTransition();
      machine.RunFor(200);
      // A slide moves the front picture and an unroll widens it, so the progress is read from x or
      // from the width.
      EXPECT_NEAR(transition == SLIDE ? front->GetX() : front->GetWidth(), 100, 3);
    }
    // With the 200 already run this makes 450, past the end of a transition that is half done at
    // 200.
    machine.RunFor(250);
    EXPECT_EQ(front->GetScreenRect(), At(0, 0, 200, 200));
    EXPECT_EQ(ShownBy(button->GetBackElement()), nullptr);
  }
  Click(button);
  EXPECT_THAT(TakeEventCodes(), ElementsAre(EVENT_CLICK));
}

TEST_F(LeafTest, GaugeTurnsItsNeedlesAndNeedsNoAngles) {
  auto* gauge = Make<CGauge>(At(0, 0, 200, 200), {});
  gauge->SetValueKind(VALUE_UINT16);
  // The gauge settles here with no angle configured, which it must bear. The end angle given
  // afterwards, still without a start angle, must take effect: 450 turns layer A to 225.
  Settle();
  gauge->Configure({{ATTR_GAUGE_END_ANGLE, 270}});
  gauge->SetValue(TypedValue::Number(450));
  EXPECT_EQ(gauge->GetLayerA()->GetRotation(), 225);
  EXPECT_EQ(gauge->GetLabel()->GetText(), u"450");
}

// A column for each look, to be looked at.
TEST_F(LeafTest, DrawsEveryLook) {
  page->SetBackgroundColor(theme::PANEL);
  // The column number is cast to a Look further down, so the looks must be numbered from 0 without
  // gaps. Columns are 200 apart and widgets at most 176 wide, which leaves a gap of 24.
  for (int column = 0; column < static_cast<int>(LOOK_COUNT); ++column) {
    const int x = 24 + 200 * column;
    auto* number = Make<CEditBox>(At(x, 220, 176, 40), theme::EDIT_BOX);
    number->SetValueData(RangeData{0, 9999});
    number->SetValueKind(VALUE_UINT16);
    number->SetValue(TypedValue::Number(1350));
    auto* on = Make<CSwitch>(At(x, 270, 128, 32), theme::SWITCH);
    on->SetValue(TypedValue::Number(1));
    auto* checked = Make<CImageToggle>(At(x + 140, 274, 24, 24), theme::IMAGE_TOGGLE);
    checked->SetOn(true);
    std::vector<CWidget*> widgets = {number, on, checked, Make<CSwitch>(At(x, 310, 128, 32), theme::SWITCH),
                                     Make<CImageToggle>(At(x + 140, 314, 24, 24), theme::IMAGE_TOGGLE)};

    // Also puts the widget on the list that gets the column's look; a widget made without this or
    // the list above would stay in its normal look.
    const auto addText = [&](CWidget* widget, std::u16string_view text) {
      ShowText(widget, text);
      widgets.push_back(widget);
    };
    const auto withIcon = [&](int y, IconPlacement placement) {
      return Make<CButton>(At(x, y, 176, 40), theme::CONTROL,
                           {{ATTR_ICON_PLACEMENT, placement},
                            {ATTR_ICON_SIZE, 24},
                            {ATTR_TEXT_WIDTH, 176},
                            {ATTR_ICON_ID, PICTURE_SPINNER_SIX},
                            {ATTR_BACKGROUND_FOCUSED, theme::ACCENT_WASH}});
    };
    addText(Make<CButton>(At(x, 20, 176, 40), theme::SECONDARY_BUTTON), u"Save & Exit");
    addText(Make<CButton>(At(x, 64, 176, 56), theme::PRIMARY_BUTTON), u"A caption too long for one line");
    addText(withIcon(125, ICON_BEFORE_TEXT), u"Icon first");
    addText(withIcon(170, ICON_AFTER_TEXT), u"Icon last");
    addText(withIcon(350, ICON_ABOVE_TEXT), u"Icon above");
    addText(Make<CTextItem>(At(x, 400, 176, 32), theme::TEXT), u"Text item");
    addText(Make<CValueField>(At(x, 440, 176, 32), theme::CONTROL,
                              {{ATTR_TEXT_VALIGN, ALIGN_CENTER},
                               {ATTR_LABEL_X, 8},
                               {ATTR_BACKGROUND, theme::RAISED},
                               {ATTR_INDICATOR_IMAGE_ID, PICTURE_FIELD_REMOVE},
                               {ATTR_INDICATOR_IMAGE_ID_HOVER, PICTURE_FIELD_REMOVE_HOVER}}),
            u"Value field");

    const auto look = static_cast<Look>(column);
    // The handlers are called directly, because the real pointer and focus could not rest on all
    // widgets of a column at once.
    for (CWidget* widget : widgets) {
      widget->SetState(look == LOOK_GREYED ? WIDGET_GREYED : WIDGET_NORMAL);
      if (look == LOOK_FOCUSED || look == LOOK_HOVER_FOCUSED) widget->OnFocusGained();
      if (look == LOOK_HOVER || look == LOOK_HOVER_FOCUSED) widget->OnPointerHover({});
    }
  }

  Make<CSeparator>(At(24, 490, 976, 10), {}, {{ATTR_TEXT_COLOR, theme::OUTLINE}});
  auto* gauge = Make<CGauge>(At(24, 520, 200, 200), GAUGE);
  gauge->SetValueKind(VALUE_UINT16);
  gauge->SetValue(TypedValue::Number(600));
  Make<CProgressBar>(At(260, 540, 202, 12), {}, {{ATTR_BACKGROUND, theme::HOVER}})->SetValue(TypedValue::Number(3), 7);
  Make<CBusySpinner>(At(260, 600, 48, 48), {})->RunSpinner(true);
  auto* ring = Make<CBusySpinner>(At(330, 600, 48, 48), {});
  ring->SetRotatingImageId(PICTURE_SPINNER_RING);
  ring->RunSpinner(true);
  ShowText(Make<CLabeledImageView>(At(420, 576, 96, 96), theme::TEXT, {{ATTR_IMAGE_ID, PICTURE_SPINNER_RING}}), u"25%");
  // Lets the spinners turn before the picture is taken.
  machine.RunFor(120);
  Screenshot("leaf_widgets");

  // Theme colours carry alpha and Pixel gives none, hence the mask. The separator is 10 high from
  // y = 490 but draws a thin line at its middle: 495 has the line's colour and 497 is the panel
  // again.
  EXPECT_EQ(Pixel(500, 495), theme::OUTLINE & 0xFFFFFF);
  EXPECT_EQ(Pixel(500, 497), theme::PANEL & 0xFFFFFF);
  // Column 1 starts at 24 + 200 = 224, so this is 10 pixels inside its "Save & Exit" button, which
  // spans y from 20 to 60.
  EXPECT_EQ(Pixel(234, 40), theme::ACCENT_FILL & 0xFFFFFF);
}

}  // namespace
