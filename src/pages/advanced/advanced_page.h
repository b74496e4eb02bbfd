// The fixed parts of the Advanced Mode page: top bar, tab bar, page area, help, hardware monitor and bottom bar.
#pragma once

#include "pages/menu/menu_node.h"

namespace advanced {

enum : NodeId {
  ROOT = 1,
  TOP_BAR,
  LOGO,
  MODE_TITLE,
  CLOCK,
  TOOL_BUTTONS,
  LANGUAGE_BUTTON,
  FAVORITES_BUTTON,
  FAN_BUTTON,
  WIZARD_BUTTON,
  SEARCH_BUTTON,
  LED_BUTTON,
  SETUP_PAGES,
  TAB_BAR,
  PAGE_LIST,
  CLICK_SHIELD,  // kept just beneath the shown form, so that a form that is fading out cannot be clicked
  HELP_ICON,
  HELP_TEXT,
  MONITOR_PANEL,
  VERSION,
  BOTTOM_BUTTONS,
  LAST_MODIFIED_BUTTON,
  ZY_MODE_BUTTON,
  HOT_KEYS_BUTTON,
  FAQ_BUTTON,
  DECORATION,
};

}  // namespace advanced

// With every button connected, but without tabs or forms.
std::unique_ptr<MenuNode> BuildAdvancedPageTree();
