#include "pages/advanced/advanced_page.h"

#include "gui/containers/group_container/group_container.h"
#include "gui/containers/page_container/page_container.h"
#include "gui/containers/root_control/root_control.h"
#include "pages/advanced/advanced_mode.h"
#include "pages/advanced/faq_panel.h"
#include "pages/advanced/monitor_panel.h"
#include "pages/advanced_layout.h"
#include "pages/date_time/date_time_dialog.h"
#include "pages/fan/fan_page.h"
#include "pages/favorites/favorites_page.h"
#include "pages/language/language_popup.h"
#include "pages/led/led_popup.h"
#include "pages/menu/page_display.h"
#include "pages/menu/setup_composer.h"
#include "pages/menu/tool_tips.h"
#include "pages/search/search_page.h"
#include "pages/wizard/tuning_wizard.h"
#include "strings/advanced.h"
#include "strings/favorites.h"
#include "strings/search.h"
#include "strings/setup_titles.h"

namespace {

using namespace advanced;

constexpr int WIDTH = DESIGN_WIDTH - 2 * EDGE;
constexpr int FORM_TOP = BODY_TOP - TABS_TOP;
constexpr int HELP_TOP = FORM_TOP + FORM_HEIGHT + theme::GRID;
constexpr int HELP_HEIGHT = BODY_BOTTOM - TABS_TOP - HELP_TOP;
constexpr int BAR_HEIGHT = 40;
constexpr int BOTTOM_TOP = BODY_BOTTOM + theme::GRID;
// Over the foot of the hardware monitor.
constexpr Box FAQ_PANEL_BOX = {DESIGN_WIDTH - EDGE - MONITOR_WIDTH, BODY_BOTTOM - 216, MONITOR_WIDTH, 216};

// Tab goes round the top bar, the form and the bottom bar.
constexpr auto ROOT_STYLE = Extend(theme::PAGE_GROUND, {{ATTR_NAVIGATION_MODE, NAVIGATION_ROW_TAB}});
constexpr AttributeRecord HEADER_ART[] = {{ATTR_IMAGE_ID, PICTURE_ADVANCED_HEADER}};
constexpr AttributeRecord LOGO_STYLE[] = {{ATTR_IMAGE_ID, PICTURE_ADVANCED_LOGO}};
constexpr AttributeRecord HELP_ICON_STYLE[] = {{ATTR_IMAGE_ID, PICTURE_HELP_INFO}};
constexpr AttributeRecord TAB_BAR_STYLE[] = {{ATTR_SELECTION_ENABLED, true}};
// The fading page must not catch the arrow keys, so this leaves all navigation to the container around it.
constexpr auto PAGE_LIST_STYLE =
    Extend(theme::PANEL_GROUND, {{ATTR_NAVIGATION_MODE, NAVIGATION_TRANSPARENT}, {ATTR_CLIP_CHILDREN, true}});
constexpr auto HELP_STYLE = Extend(theme::CAPTION, {{ATTR_TEXT_COLOR, theme::NORMAL_TEXT}});
constexpr AttributeRecord BOTTOM_STYLE[] = {{ATTR_LAYOUT_MODE, GROUP_KEEPS_SIDES}};

constexpr Box Bar(int width) { return {0, 0, width, BAR_HEIGHT}; }

// The bottom bar's buttons open pages that are assembled above this one.
void OnLastModifiedButton() { Composer().OpenLastModifiedPage(); }
void OnZyModeButton() { Composer().SwitchToZyMode(); }
void OnHotKeysButton() { Composer().OnHelpKey(); }

using enum WidgetType;

// clang-format off
constexpr PageTemplateRow TEMPLATE[] = {
    {ROOT,                 NO_NODE,        Page,           FULL_SCREEN,                                        ROOT_STYLE},
    {DECORATION,           ROOT,           Image,          {0, 0, DESIGN_WIDTH, TABS_TOP + TAB_HEIGHT},        HEADER_ART},
    {DECORATION,           ROOT,           Image,          {0, TABS_TOP + TAB_HEIGHT, DESIGN_WIDTH, 1},        theme::RULE},
    {LOGO,                 ROOT,           Image,          {EDGE + 8, 16, 48, 32, true},                       LOGO_STYLE},
    {MODE_TITLE,           ROOT,           Text,           {EDGE + 72, 12, 560, 40},                           theme::TITLE, STR_ADVANCED_MODE},
    {VERSION,              ROOT,           Text,           {EDGE, BOTTOM_TOP, 264, BAR_HEIGHT},                theme::CAPTION, STR_SETUP_VERSION},

    {TOP_BAR,              ROOT,           Page,           {EDGE, 8, WIDTH, 92}},
    {CLOCK,                TOP_BAR,        Clock,          {WIDTH - 176, 2, 176, 48},                          theme::CLOCK, 0, OpenDateTimeDialog},
    {TOOL_BUTTONS,         TOP_BAR,        HorizontalList, {0, 52, WIDTH, BAR_HEIGHT}},
    {LANGUAGE_BUTTON,      TOOL_BUTTONS,   Button,         Bar(128), TOOL<PICTURE_TOOL_LANGUAGE>,  STR_LANGUAGE_BUTTON},
    {FAVORITES_BUTTON,     TOOL_BUTTONS,   Button,         Bar(160), TOOL<PICTURE_TOOL_FAVORITES>, STR_FAVORITES_BUTTON, OnMyFavoriteKey},
    {FAN_BUTTON,           TOOL_BUTTONS,   Button,         Bar(176), TOOL<PICTURE_TOOL_FAN>,       STR_FAN_BUTTON},
    {WIZARD_BUTTON,        TOOL_BUTTONS,   Button,         Bar(216), TOOL<PICTURE_TOOL_WIZARD>,    STR_WIZARD_BUTTON},
    {SEARCH_BUTTON,        TOOL_BUTTONS,   Button,         Bar(136), TOOL<PICTURE_TOOL_SEARCH>,    STR_SEARCH_BUTTON, OnSearchKey},
    {LED_BUTTON,           TOOL_BUTTONS,   Button,         Bar(176), TOOL<PICTURE_TOOL_LED>,       STR_LED_BUTTON},

    {MONITOR_PANEL,        ROOT,           Page,           {DESIGN_WIDTH - EDGE - MONITOR_WIDTH, BODY_TOP, MONITOR_WIDTH, BODY_BOTTOM - BODY_TOP}, theme::PANEL_GROUND},

    {SETUP_PAGES,          ROOT,           SetupPage,      {EDGE, TABS_TOP, WIDTH, BODY_BOTTOM - TABS_TOP}},
    {TAB_BAR,              SETUP_PAGES,    HorizontalList, {0, 0, WIDTH, TAB_HEIGHT},                          TAB_BAR_STYLE},
    {DECORATION,           SETUP_PAGES,    Image,          {0, HELP_TOP, FORM_WIDTH, HELP_HEIGHT},             theme::PANEL_GROUND},
    {HELP_ICON,            SETUP_PAGES,    Image,          Square(16, HELP_TOP + HELP_HEIGHT / 2 - 12, 24),    HELP_ICON_STYLE},
    {HELP_TEXT,            SETUP_PAGES,    Text,           {56, HELP_TOP + 4, FORM_WIDTH - 72, HELP_HEIGHT - 8}, HELP_STYLE},
    {PAGE_LIST,            SETUP_PAGES,    Page,           {0, FORM_TOP, FORM_WIDTH, FORM_HEIGHT},             PAGE_LIST_STYLE},
    {CLICK_SHIELD,         PAGE_LIST,      Image,          {0, 0, FORM_WIDTH, FORM_HEIGHT}},

    {BOTTOM_BUTTONS,       ROOT,           Group,          {DESIGN_WIDTH - EDGE - 712, BOTTOM_TOP, 712, BAR_HEIGHT}, BOTTOM_STYLE},
    {LAST_MODIFIED_BUTTON, BOTTOM_BUTTONS, Button,         Bar(184), TOOL<PICTURE_TOOL_HISTORY>,   STR_LAST_MODIFIED_BUTTON, OnLastModifiedButton},
    {ZY_MODE_BUTTON,       BOTTOM_BUTTONS, Button,         Bar(168), TOOL<PICTURE_TOOL_ZY_MODE>,   STR_ZY_MODE_BUTTON, OnZyModeButton},
    {HOT_KEYS_BUTTON,      BOTTOM_BUTTONS, Button,         Bar(176), TOOL<PICTURE_TOOL_HOT_KEYS>,  STR_HOT_KEYS_BUTTON, OnHotKeysButton},
    {FAQ_BUTTON,           BOTTOM_BUTTONS, Button,         Bar(176), TOOL<PICTURE_TOOL_FAQ>,       STR_FAQ_BUTTON},
};
// clang-format on

}  // namespace

std::unique_ptr<MenuNode> BuildAdvancedPageTree() {
  auto page = BuildMenuTree(TEMPLATE);
  AttachLanguagePopup(page->Get(LANGUAGE_BUTTON), FocusCurrentForm);
  AttachTuningWizard(page->Get(WIZARD_BUTTON));
  AttachToolTip(page->Get(FAVORITES_BUTTON), STR_FAVORITES_TIP);
  AttachToolTip(page->Get(SEARCH_BUTTON), STR_SEARCH);
  AttachToolTip(page->Get(HOT_KEYS_BUTTON), STR_HOT_KEYS_TIP);
  AttachLedPopup(page->Get(LED_BUTTON));
  AttachVFanButton(page->Get(FAN_BUTTON));
  AttachFaqPanel(page->Get(FAQ_BUTTON), FAQ_PANEL_BOX);
  BuildHardwareMonitorPanel(page->Get(MONITOR_PANEL));
  // It tells which row has the focus.
  page->Get(SETUP_PAGES).wantsEvents = true;
  return page;
}
