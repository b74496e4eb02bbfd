// A tab for each top-level form.
#pragma once

#include "engine/setup_data/records.h"
#include "pages/menu/menu_node.h"

struct Tab {
  const PageRecord* page;
  MenuNode* button;
  uint16_t shownPage;  // the page that was shown last under this tab
};

struct TabHandlers {
  void (*onSelected)(const PageRecord& page);  // the tab was given the focus
  void (*onClicked)(const PageRecord& page);   // then, if the pointer did it, the tab was clicked
};

// A tab is selected by giving it the focus.
std::vector<Tab> BuildTabBar(MenuNode& bar, TabHandlers handlers);
