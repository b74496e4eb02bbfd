#include "pages/zy/zy_mode.h"

#include "pages/advanced/advanced_mode.h"
#include "pages/advanced/faq_panel.h"
#include "pages/advanced_layout.h"
#include "pages/boot_order/boot_menu.h"
#include "pages/cached_settings.h"
#include "pages/date_time/date_time_dialog.h"
#include "pages/fan/fan_config.h"
#include "pages/fan/fan_page.h"
#include "pages/language/language_popup.h"
#include "pages/led/led_popup.h"
#include "pages/menu/node_widgets.h"
#include "pages/menu/page_display.h"
#include "pages/menu/setup_composer.h"
#include "pages/menu/tool_tips.h"
#include "pages/run_state.h"
#include "pages/search/search_page.h"
#include "pages/system_info/zy_profile.h"
#include "pages/wizard/tuning_wizard.h"
#include "pages/zy/boot_panel.h"
#include "pages/zy/fan_panels.h"
#include "pages/zy/info_panels.h"
#include "pages/zy/tuning_panel.h"
#include "pages/zy/zy_layout.h"
#include "pictures/zy.h"
#include "strings/advanced.h"
#include "strings/search.h"
#include "strings/zy_mode.h"

namespace {

using advanced::TOOL;
using enum WidgetType;

constexpr size_t SETUP_OPENS_ON_ZY_MODE = 629;
constexpr int SENSOR_TICKS = 2;

// The top bar comes first in the page, so its ids are found before those of any panel.
enum : NodeId { ROOT = 1, LANGUAGE_BUTTON, WIZARD_BUTTON, SEARCH_BUTTON, LED_BUTTON, FAQ_BUTTON, OTHER };

constexpr auto ROOT_STYLE = Extend(theme::PAGE_GROUND, {{ATTR_NAVIGATION_MODE, NAVIGATION_BY_PLACE}});
constexpr AttributeRecord HEADER_ART[] = {{ATTR_IMAGE_ID, PICTURE_ZY_HEADER}};
constexpr AttributeRecord LOGO[] = {{ATTR_IMAGE_ID, PICTURE_ADVANCED_LOGO}};
constexpr AttributeRecord BUTTON_BAR[] = {{ATTR_NAVIGATION_MODE, NAVIGATION_TRANSPARENT}};
constexpr AttributeRecord SENSOR_TIMER[] = {{ATTR_REFRESH_TICKS, SENSOR_TICKS}};

constexpr Box Top(int x, int width) { return {x, 60, width, 40}; }
constexpr Box Bottom(int x, int width) { return {x, 0, width, 40}; }

// The same as the function keys, which are assembled above this page.
void OnDefaultsButton() { Composer().OnDefaultsKey(); }
void OnSaveButton() { Composer().OnSaveKey(); }

// clang-format off
constexpr PageTemplateRow TOP_TEMPLATE[] = {
    {ROOT,            NO_NODE, Page,   FULL_SCREEN,               ROOT_STYLE},
    {OTHER,           ROOT,    Image,  {0, 0, DESIGN_WIDTH, 104}, HEADER_ART},
    {OTHER,           ROOT,    Image,  {24, 16, 48, 32, true},    LOGO},
    {OTHER,           ROOT,    Text,   {88, 12, 560, 40},         theme::TITLE, STR_ZY_MODE},
    {OTHER,           ROOT,    Clock,  {832, 10, 176, 48},        theme::CLOCK, 0, OpenDateTimeDialog},
    {LANGUAGE_BUTTON, ROOT,    Button, Top(16, 128),  TOOL<PICTURE_TOOL_LANGUAGE>, STR_LANGUAGE_BUTTON},
    {WIZARD_BUTTON,   ROOT,    Button, Top(144, 232), TOOL<PICTURE_TOOL_WIZARD>,   STR_WIZARD_BUTTON},
    {SEARCH_BUTTON,   ROOT,    Button, Top(376, 144), TOOL<PICTURE_TOOL_SEARCH>,   STR_SEARCH_BUTTON, OnSearchKey},
    {LED_BUTTON,      ROOT,    Button, Top(520, 192), TOOL<PICTURE_TOOL_LED>,      STR_LED_BUTTON},
};

constexpr PageTemplateRow BOTTOM_TEMPLATE[] = {
    {ROOT,       NO_NODE, Page,   {0, 720, DESIGN_WIDTH, 40}, BUTTON_BAR},
    {OTHER,      ROOT,    Button, Bottom(184, 176), TOOL<PICTURE_ZY_DEFAULTS>,      STR_ZY_DEFAULTS,      OnDefaultsButton},
    {OTHER,      ROOT,    Button, Bottom(360, 216), TOOL<PICTURE_ZY_SAVE>,          STR_ZY_SAVE_AND_EXIT, OnSaveButton},
    {OTHER,      ROOT,    Button, Bottom(576, 240), TOOL<PICTURE_ZY_ADVANCED_MODE>, STR_ZY_ADVANCED_MODE, LeaveZyMode},
    {FAQ_BUTTON, ROOT,    Button, Bottom(816, 192), TOOL<PICTURE_TOOL_FAQ>,         STR_FAQ_BUTTON},
};
// clang-format on

struct ZyPage {
  ZyPage();
  void OnZyRefreshTick();

  std::unique_ptr<MenuNode> root = BuildMenuTree(TOP_TEMPLATE);
  ZyInfoPanels info{*root};
  ZyFanPanels fans{*root};
  ZyTuningPanel tuning{*root};
  ZyBootPanel boot{*root, [this](bool expanded) { tuning.SetVisible(!expanded); }};
  Ref<MenuItem> advancedFocus;
};

void FocusZyContent();

ZyPage::ZyPage() {
  AttachLanguagePopup(root->Get(LANGUAGE_BUTTON), FocusZyContent);
  AttachTuningWizard(root->Get(WIZARD_BUTTON));
  AttachToolTip(root->Get(SEARCH_BUTTON), STR_SEARCH);
  AttachLedPopup(root->Get(LED_BUTTON));
  root->Add(Button, zy::BOOT_MENU_BOX, theme::SECONDARY_BUTTON).SetText(STR_ZY_BOOT_MENU).OnClick(ShowBootMenu);
  AttachFaqPanel(root->AppendChildNode(BuildMenuTree(BOTTOM_TEMPLATE)).Get(FAQ_BUTTON), zy::FAQ_PANEL_BOX);

  root->Add(Page, {}, SENSOR_TIMER).item->onRefresh = [this] { OnZyRefreshTick(); };
  // The search page can change the order behind this one's back.
  root->item->onRefresh = [this] { boot.Update(); };
  // A popup names its button as the place to come back to, which must not outlast the popup.
  for (const NodeId id : {LANGUAGE_BUTTON, LED_BUTTON}) {
    root->Get(id).item->onFocus = [](bool gained) {
      if (gained) RunningSetup->activeFocus = nullptr;
    };
  }
}

void ZyPage::OnZyRefreshTick() {
  fans.ReadNext();
  info.RefreshZyMonitor();
}

ZyPage* CurrentZyPage() { return RunState<std::unique_ptr<ZyPage>>().get(); }

bool IsZyPageActive() { return RunningSetup && RunningSetup->activePage && RunningSetup->activePage == ZyPageRoot(); }

// The page opens on its tuning profile, which is what it is for; the top bar is a Tab away.
MenuItem* FirstZyFocus(ZyPage& page) {
  MenuNode* chooser = page.tuning.Chooser();
  return (chooser ? *chooser : page.root->Get(LANGUAGE_BUTTON)).item.get();
}

void FocusZyContent() {
  if (ZyPage* page = CurrentZyPage(); page && IsZyPageShown()) {
    if (MenuNode* focus = FirstZyFocus(*page)->node) FocusNode(*focus);
  }
}

}  // namespace

void FillZyInfoPanel() {
  CheckZyProfile();
  RunState<std::unique_ptr<ZyPage>>() = std::make_unique<ZyPage>();
  SetFanChartRedraw(RefreshZyFanChart);
}

MenuNode* ZyPageRoot() { return CurrentZyPage() ? CurrentZyPage()->root.get() : nullptr; }

bool IsZyPageShown() { return ShownPage() && ShownPage() == ZyPageRoot(); }

bool OpensOnZyMode() {
  const ByteSpan setup = FindCachedSettings(u"Setup", SETUP_OPENS_ON_ZY_MODE + 1);
  return !setup.empty() && setup[SETUP_OPENS_ON_ZY_MODE] != 0;
}

void SwitchToZyMode() {
  ZyPage* page = CurrentZyPage();
  if (!page) return;
  page->advancedFocus = RunningSetup->activeFocus;
  CheckZyProfile();
  page->tuning.ReadZyProfile();
  page->boot.Update();
  MarkNodeTreeDirty(*page->root);
  ActivateNodePage(*page->root, FirstZyFocus(*page));
  // From now on the focus comes back to wherever it was.
  RunningSetup->activeFocus = nullptr;

  LoadSaveFanConfig();
  page->fans.RefreshChart();
  page->fans.ReadAll();
  page->fans.UpdateZyFanDials(ZyFanPanels::Dials::Running);
  page->info.ReadAll();
  page->tuning.ShowZyProfile();
}

void LeaveZyMode() {
  if (!IsZyPageActive()) return;
  ZyPage& page = *CurrentZyPage();
  page.fans.UpdateZyFanDials(ZyFanPanels::Dials::Stopped);
  page.tuning.Apply();
  MarkNodeTreeDirty(*AdvancedPageNode());
  ActivateNodePage(*AdvancedPageNode(), page.advancedFocus.get());
  page.advancedFocus = nullptr;
  RefreshCurrentPage();
}

void OnModeToggleKey() {
  if (IsZyPageShown()) {
    LeaveZyMode();
  } else if (IsAdvancedPageShown()) {
    SwitchToZyMode();
  }
}

void ApplyZyChoices() {
  if (IsZyPageActive()) CurrentZyPage()->tuning.Apply();
}

void ReloadZyChoices() {
  SnapshotZyProfileSettings();
  if (!IsZyPageActive()) return;
  ZyPage& page = *CurrentZyPage();
  page.tuning.ReadZyProfile();
  page.tuning.ShowZyProfile();
  page.boot.Update();
  LoadSaveFanConfig();
  page.fans.RefreshChart();
}

void RefreshZyFanChart() {
  if (ZyPage* page = CurrentZyPage()) page->fans.RefreshChart();
}
