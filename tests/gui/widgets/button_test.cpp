/*
 * Drives a button and a value field with simulated pointer moves, clicks and keys, and checks what
 * they report and show. The fixture collects the reported events in one list, and taking them
 * empties it, so each expectation covers what happened since the previous one. Pixel and rectangle
 * checks use screen coordinates, while some element positions are relative to the parent.
 */
#include "gui/widgets/button/button.h"

#include "gui/widgets/leaf_fixture.h"
#include "gui/widgets/value_field/value_field.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;

using ButtonTest = LeafTest;
using ValueFieldTest = LeafTest;

// A click first brings the pointer in and the focus with it, and the hover is ended before the
// click is reported. Enter follows the same path, so the second list has two hover ends: one from
// the pointer leaving and one ahead of the click.
TEST_F(ButtonTest, ReportsHoverFocusAndClicksInOrder) {
  auto* button = Make<CButton>(At(10, 10, 144, 40), theme::SECONDARY_BUTTON, {{ATTR_REPORT_HOVER, true}});
  Click(button);
  EXPECT_THAT(TakeEventCodes(), ElementsAre(EVENT_HOVER, EVENT_FOCUS_IN, EVENT_HOVER_END, EVENT_CLICK));
  machine.MoveTo(500, 500);
  machine.Press(key::ENTER);
  EXPECT_THAT(TakeEventCodes(), ElementsAre(EVENT_HOVER_END, EVENT_HOVER_END, EVENT_CLICK));

  // Greying shuts off both ways in, although the button was focused beforehand.
  button->SetState(WIDGET_GREYED);
  machine.Press(key::ENTER);
  Click(button);
  EXPECT_THAT(TakeClicks(), IsEmpty());
}

// With activation on focus, one press of the pointer reports two clicks. The first has no extra
// data and the second carries CLICK_AFTER_FOCUS, by which an owner can avoid acting twice.
TEST_F(ButtonTest, ClicksOnceWhenActivatedByTheFocusThenTellsOfThePointerAndNotAtAllWhenUnfocusable) {
  Click(Make<CButton>(At(10, 10, 100, 40), {}, {{ATTR_ACTIVATE_ON_FOCUS, true}}));
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].code, EVENT_CLICK);
  EXPECT_FALSE(events[0].HasExtra()) << "activated by the focus";
  EXPECT_EQ(events[1].code, EVENT_CLICK);
  EXPECT_EQ(events[1].Number(), CLICK_AFTER_FOCUS);
  events.clear();
  Click(Make<CButton>(At(10, 60, 100, 40), {}, {{ATTR_FOCUSABLE, false}}));
  EXPECT_THAT(TakeClicks(), IsEmpty());
  // Being unfocusable suppresses the click by default, and the second attribute allows it again.
  Click(Make<CButton>(At(10, 110, 100, 40), {}, {{ATTR_FOCUSABLE, false}, {ATTR_CLICK_WHEN_NOT_FOCUSABLE, true}}));
  EXPECT_EQ(TakeClicks().size(), 1u);
}

TEST_F(ButtonTest, SurvivesBeingRemovedByItsClick) {
  auto* button = Make<CButton>(At(10, 10, 100, 40), {});
  // The button is removed while its own Activate is still running, so nothing after the callback
  // may rely on the button being there.
  button->SetCallback([&](const WidgetEvent&) { button->GetElement()->RemoveFromParent(); });
  button->Activate();
  EXPECT_EQ(page->GetFirstChild(), nullptr);
}

TEST_F(ButtonTest, FitsItselfAroundTheIconAndText) {
  auto* button = Make<CButton>(At(10, 10, 50, 40), {},
                               {{ATTR_ICON_PLACEMENT, ICON_BEFORE_TEXT},
                                {ATTR_ICON_SIZE, 24},
                                {ATTR_ICON_ID, PICTURE_TOGGLE_ON},
                                {ATTR_VALUE_AUTO_SIZE, true}});
  // The second text has to widen a button that has already been fitted once. Of the 9 pixels
  // beyond icon and label, 5 lie before the content, which starts at 24 + 5 = 29, and 4 remain
  // after it. The icon is centred in the height: 10 + (40 - 24) / 2 = 18.
  for (const char16_t* text : {u"Go", u"A longer text"}) {
    ShowText(button, text);
    EXPECT_EQ(button->GetElement()->GetWidth(), 24 + button->GetLabel()->MeasureWidth() + 9);
    EXPECT_EQ(button->GetIconElement()->GetScreenRect(), At(12, 18, 24, 24));
    EXPECT_EQ(button->GetContentElement()->GetX(), 29);
    EXPECT_LT(button->GetLabel()->GetElement()->GetHeight(), 40);
  }
}

TEST_F(ButtonTest, ShowsTheBackgroundOfEachState) {
  auto* button = Make<CButton>(At(10, 10, 100, 40), {},
                               {{ATTR_BACKGROUND_FOCUSED, 0xFF0000F0},
                                {ATTR_BACKGROUND_HOVER, 0xFF00F000},
                                {ATTR_BACKGROUND_GREYED, 0xFF303030}});
  // Pixel gives the colour without alpha, so the expected values drop the leading FF of the
  // attributes.
  Hover(button);
  EXPECT_EQ(Pixel(12, 12), 0x00F000u);
  // The pointer is still over the button, so the greyed background has to win over the hover one.
  button->SetState(WIDGET_GREYED);
  EXPECT_EQ(Pixel(12, 12), 0x303030u);
  // The pointer leaves before the state returns to normal, otherwise the hover colour would show
  // instead of the page.
  machine.MoveTo(500, 500);
  button->SetState(WIDGET_NORMAL);
  EXPECT_EQ(Pixel(12, 12), PAGE_COLOR & 0xFFFFFF);

  // A selected button without focus takes the focused colour at alpha 0x14, and the focus then
  // brings it to full strength.
  button->GetElement()->SetSelected(true);
  button->OnSelectionChanged();
  EXPECT_EQ(button->GetElement()->GetBackgroundColor(), 0x140000F0u);
  Focus(button);
  EXPECT_EQ(Pixel(12, 12), 0x0000F0u);
}

// The field sits at the page's origin, so screen and field coordinates agree. A click reports from
// x = 201 on, and not at 200.
TEST_F(ValueFieldTest, ReportsByZoneAndKey) {
  constexpr uint32_t PRIMARY = CValueField::PRIMARY_CLICK, SECONDARY = CValueField::SECONDARY_CLICK;
  auto* field = Make<CValueField>(At(0, 0, 223, 40), theme::CONTROL);
  machine.Click(200, 20);
  EXPECT_THAT(TakeClicks(), IsEmpty());
  machine.Click(201, 20);
  EXPECT_THAT(TakeClicks(), ElementsAre(PRIMARY));
  // The two points lie on either side of that border, and just one of them may report.
  field->OnPointerButton3({100, 20});
  field->OnPointerButton3({210, 20});
  EXPECT_THAT(TakeClicks(), ElementsAre(SECONDARY));
  // Three keys give two reports, the primary before the secondary, so one of the three is not for
  // the field.
  for (const sandbox::Key pressed : {key::DELETE, key::ENTER, key::F4}) machine.Press(pressed);
  EXPECT_THAT(TakeClicks(), ElementsAre(PRIMARY, SECONDARY));
}

TEST_F(ValueFieldTest, ShowsTheIndicatorOnlyUnderThePointer) {
  auto* field = Make<CValueField>(
      At(0, 0, 223, 40), theme::CONTROL,
      {{ATTR_INDICATOR_IMAGE_ID, PICTURE_FIELD_REMOVE}, {ATTR_INDICATOR_IMAGE_ID_HOVER, PICTURE_FIELD_REMOVE_HOVER}});
  ShowText(field, u"Profile");
  // The indicator is centred in the height, (40 - 10) / 2 = 15, and ends 5 pixels before the right
  // edge, 208 + 10 = 218 of 223.
  const CElement* indicator = field->GetIndicatorElement();
  EXPECT_EQ(indicator->GetScreenRect(), At(208, 15, 10, 10));
  // There are three cases: inside the field but off the indicator, on the indicator, and outside
  // the field, where no picture is left.
  machine.MoveTo(100, 20);
  EXPECT_EQ(ShownBy(indicator), PictureOf(PICTURE_FIELD_REMOVE));
  machine.MoveTo(212, 20);
  EXPECT_EQ(ShownBy(indicator), PictureOf(PICTURE_FIELD_REMOVE_HOVER));
  machine.MoveTo(500, 500);
  EXPECT_EQ(ShownBy(indicator), nullptr);
}

}  // namespace
