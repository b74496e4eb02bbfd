/*
 * Sets out the V-Fan Control page as a tree of menu nodes, with places and looks fixed by
 * constants and two templates. BuildTree starts from the upper template, hangs a button and a
 * curve editor on it for each fan, appends the lower template and fills the slider with a stop for
 * each profile. The steps depend on their order, since both helpers look up a container that a
 * template has made. Nodes get the ids by which the caller later finds them and binds their
 * behaviour.
 */
#include "pages/fan/fan_page_layout.h"

#include "gui/containers/page_container/page_container.h"
#include "gui/widgets/switch/switch.h"
#include "pages/theme.h"
#include "pictures/fan.h"
#include "strings/favorites.h"

namespace fan_page {
namespace {

constexpr int LEFT = 64;
constexpr int RIGHT = DESIGN_WIDTH - LEFT;
constexpr int LIST_WIDTH = 192;
constexpr int BODY_LEFT = 296;
constexpr int BODY_WIDTH = RIGHT - BODY_LEFT;
constexpr Box CURVE_FRAME = {BODY_LEFT, 240, BODY_WIDTH, 312};
// One unit in from the frame at the left, top and right and two at the bottom, so that the frame,
// plain or active, stays visible round the editor.
constexpr Box CURVE_AREA = {CURVE_FRAME.x + 1, CURVE_FRAME.y + 1, CURVE_FRAME.width - 2, CURVE_FRAME.height - 3};
constexpr int STOP_PITCH = 104;
constexpr int STOP_SIZE = 20;
constexpr int STOP_CENTER_Y = 20;
constexpr int SLIDER_TOP = 564;
constexpr int SLIDER_HEIGHT = 72;
// Five stops of 104 make 520, and the fan-off toggle begins one grid step after that.
constexpr int SLIDER_WIDTH = PROFILE_COUNT * STOP_PITCH;
// Four pitches less the last gap come to about BODY_WIDTH + 8 - GRID, so the 2 added here spreads
// the gap that the last button does not need over all four.
constexpr int BUTTON_PITCH = BODY_WIDTH / 4 + 2;
constexpr int FAN_OFF_LEFT = BODY_LEFT + SLIDER_WIDTH + theme::GRID;

constexpr auto HELP = Extend(theme::CAPTION, {{ATTR_TEXT_VALIGN, ALIGN_START}});
constexpr auto HINT = Extend(theme::CAPTION, {{ATTR_FONT_SIZE, 13}});
constexpr auto SMALL_TEXT = Extend(theme::TEXT, {{ATTR_FONT_SIZE, theme::FONT_SMALL}});
constexpr auto FAN_BUTTON = Extend(theme::FLAT_BUTTON, {{ATTR_TEXT_ALIGN, ALIGN_START}, {ATTR_LABEL_X, 16}});
constexpr auto DRIVE_STYLE = Extend(theme::SWITCH, {{ATTR_SWITCH_MODE, SWITCH_PWM_DC}});
constexpr AttributeRecord ROW[] = {{ATTR_NAVIGATION_MODE, NAVIGATION_MIDDLE_ROW}};
constexpr AttributeRecord OUTLINE[] = {{ATTR_BACKGROUND, theme::OUTLINE}};
constexpr AttributeRecord STOP[] = {{ATTR_IMAGE_ID, PICTURE_PROFILE_STOP}};
constexpr AttributeRecord KNOB[] = {{ATTR_IMAGE_ID, PICTURE_PROFILE_KNOB}};
constexpr AttributeRecord EDITOR[] = {
    {ATTR_BACKGROUND, theme::GROUND},
    {ATTR_OUTLINE_COLOR, theme::RAISED},
    {ATTR_TEXT_COLOR, theme::MUTED_TEXT},
    {ATTR_FONT_SIZE, 13},
    {ATTR_PLOT_OFFSET_X, 56},
};
// Kept out of EDITOR, because AddFans has to pass it through ScaleY before it becomes an
// attribute.
constexpr int PLOT_MARGIN_Y = 36;

// The slider shows through, so its buttons are never filled solid.
constexpr kit::Color VEIL = 0x14FFFFFF;
constexpr auto PROFILE_BUTTON = Extend(theme::FLAT_BUTTON, {{ATTR_FONT_SIZE, theme::FONT_SMALL},
                                                            {ATTR_MARGIN_Y, 12},
                                                            {ATTR_FILL_COLOR_FOCUSED, VEIL},
                                                            {ATTR_FILL_COLOR_HOVER, VEIL},
                                                            {ATTR_FILL_COLOR_HOVER_FOCUSED, VEIL}});
// In the order of PROFILES, not of the enum's values, because AddProfileStops indexes it by place.
// Reorder the two together.
constexpr uint16_t PROFILE_NAMES[PROFILE_COUNT] = {STR_FAN_STANDARD, STR_FAN_SILENT, STR_FAN_TURBO, STR_FAN_FULL_SPEED,
                                                   STR_FAN_MANUAL};

// Relative to BUTTON_ROW, hence the zero top. Each button is one grid step narrower than its
// pitch, which leaves the gap to the next.
constexpr Box ButtonAt(int place) {
  return {place * BUTTON_PITCH, 0, BUTTON_PITCH - theme::GRID, theme::BUTTON_HEIGHT};
}

using enum WidgetType;

// The keys go round the root's children in this order. The editors come between the two halves.
// clang-format off
constexpr PageTemplateRow UPPER_TEMPLATE[] = {
    {ROOT,           NO_NODE,    MovingPage,   FULL_SCREEN,                                theme::DIALOG_SHADE},
    {DECORATION,     ROOT,       Image,        {0, 56, DESIGN_WIDTH, 656},                 theme::PANEL_GROUND},
    {DECORATION,     ROOT,       Image,        {0, 56, DESIGN_WIDTH, 3},                   theme::ACCENT_RULE},
    {DECORATION,     ROOT,       Text,         {LEFT, 72, RIGHT - LEFT, 40},               theme::TITLE, STR_FAN_CONTROL},
    {DECORATION,     ROOT,       Text,         {LEFT, 116, RIGHT - LEFT, 68},              HELP, STR_FAN_CONTROL_HELP},
    {OPTIMIZE_ALL,   ROOT,       Button,       {LEFT, 192, LIST_WIDTH, 40},                theme::SECONDARY_BUTTON, STR_FAN_OPTIMIZE_ALL},
    {DECORATION,     ROOT,       Image,        {LEFT, 240, LIST_WIDTH, 1},                 theme::RULE},
    {FAN_BUTTONS,    ROOT,       VerticalList, {LEFT, 248, LIST_WIDTH, 440},               theme::VERTICAL_LIST},
    {DECORATION,     ROOT,       Image,        {BODY_LEFT - 20, 192, 1, 496},              theme::RULE},
    {FAN_NAME,       ROOT,       Text,         {BODY_LEFT, 192, 400, 40},                  theme::HEADING},
    {DRIVE_SWITCH,   ROOT,       Switch,       {RIGHT - 128, 196, 128, 32},                DRIVE_STYLE},
    {DECORATION,     ROOT,       Image,        CURVE_FRAME,                                theme::RULE},
    {ACTIVE_FRAME,   ROOT,       Image,        CURVE_FRAME,                                OUTLINE},
};
// The line in the slider runs from the centre of the first stop to that of the last: from 52 to
// 468 in a width of 520. The toggle, 24 high and 24 down, is centred on the slider's height of 72,
// which its text takes whole.
constexpr PageTemplateRow LOWER_TEMPLATE[] = {
    {CURVE_HINT,     ROOT,       Text,         {BODY_LEFT + 56, 244, BODY_WIDTH - 64, 24}, HINT, STR_FAN_CURVE_HINT},
    {SLIDER,         ROOT,       Page,         {BODY_LEFT, SLIDER_TOP, SLIDER_WIDTH, SLIDER_HEIGHT}, ROW},
    {DECORATION,     SLIDER,     Image,        {STOP_PITCH / 2, STOP_CENTER_Y - 1, SLIDER_WIDTH - STOP_PITCH, 2}, OUTLINE},
    {FAN_OFF_TOGGLE, ROOT,       ImageToggle,  Square(FAN_OFF_LEFT, SLIDER_TOP + 24, 24),  theme::IMAGE_TOGGLE},
    {FAN_OFF_TEXT,   ROOT,       Text,         {FAN_OFF_LEFT + 32, SLIDER_TOP, 128, SLIDER_HEIGHT}, SMALL_TEXT, STR_FAN_OFF},
    {BUTTON_ROW,     ROOT,       Page,         {BODY_LEFT, 648, BODY_WIDTH, 40},           ROW},
    {APPLY_ALL,      BUTTON_ROW, Button,       ButtonAt(0),                                theme::SECONDARY_BUTTON, STR_FAN_APPLY_ALL},
    {UNDO,           BUTTON_ROW, Button,       ButtonAt(1),                                theme::SECONDARY_BUTTON, STR_FAN_UNDO},
    {APPLY,          BUTTON_ROW, Button,       ButtonAt(2),                                theme::PRIMARY_BUTTON, STR_FAN_APPLY},
    {EXIT,           BUTTON_ROW, Button,       ButtonAt(3),                                theme::SECONDARY_BUTTON, STR_EXIT_ESC},
};
// clang-format on

void AddFans(MenuNode& root) {
  // Needs FAN_BUTTONS from the upper template. All the editors share one area, and the page's
  // conditions show just the current fan's, so each fan keeps its unapplied edits while another is
  // in view.
  for (const FanListEntry& fan : FAN_LIST) {
    // Nine buttons of 48 take 432 of the list's 440, so a further fan would not fit without a
    // change of sizes.
    root.Get(FAN_BUTTONS).Add(Button, {0, 0, LIST_WIDTH, 48}, FAN_BUTTON).SetText(fan.nameId).id = FanButtonId(fan);
    MenuNode& editor = root.Add(FanCurveEditor, CURVE_AREA, EDITOR);
    editor.id = EditorId(fan);
    editor.item->focusable = true;
    // The attribute is scaled like a width.
    editor.attributes.emplace_back(ATTR_PLOT_OFFSET_Y, ScaleY(PLOT_MARGIN_Y));
  }
}

// Every profile gets a column of the slider with a stop, a knob exactly over it and a button
// across the full column, so that a click beside the stop counts too.
void AddProfileStops(MenuNode& slider) {
  for (int place = 0; const FanProfile profile : PROFILES) {
    // Centred in its column: the third stop starts at 2 * 104 + 42 = 250 and ends at 270, round
    // 260, the middle of the slider.
    const Box stop =
        Square(place * STOP_PITCH + (STOP_PITCH - STOP_SIZE) / 2, STOP_CENTER_Y - STOP_SIZE / 2, STOP_SIZE);
    slider.Add(Image, stop, STOP);
    // The knob alone has an id, as the page shows it for the chosen profile and hides it for the
    // others, while the stop beneath never changes.
    slider.Add(Image, stop, KNOB).id = ProfileKnobId(profile);
    MenuNode& button = slider.Add(Button, {place * STOP_PITCH, 0, STOP_PITCH, SLIDER_HEIGHT}, PROFILE_BUTTON);
    // The name goes by place and the id by the profile's value. The increment belongs in this last
    // statement, since the boxes above still need the old place.
    button.SetText(PROFILE_NAMES[place++]).id = ProfileButtonId(profile);
  }
}

}  // namespace

std::unique_ptr<MenuNode> BuildTree() {
  auto root = BuildMenuTree(UPPER_TEMPLATE);
  AddFans(*root);
  AddTemplateRows(*root, LOWER_TEMPLATE);
  // Comes after the lower template, which creates SLIDER and puts the line in it ahead of the
  // stops.
  AddProfileStops(root->Get(SLIDER));
  return root;
}

}  // namespace fan_page
