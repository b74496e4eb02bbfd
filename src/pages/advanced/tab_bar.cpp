#include "pages/advanced/tab_bar.h"

#include <algorithm>

#include "engine/setup_data/setup_data.h"
#include "pages/advanced_layout.h"
#include "pages/menu/page_lookup.h"
#include "pages/rows/list_rows.h"

namespace {

using namespace advanced;

// With more tabs than fit, the bar scrolls.
constexpr int MIN_TAB_WIDTH = 120;
constexpr int MAX_TAB_WIDTH = 320;

constexpr auto TAB_STYLE = Extend(theme::CONTROL, {{ATTR_ACTIVATE_ON_FOCUS, true},
                                                   {ATTR_TEXT_ALIGN, ALIGN_CENTER},
                                                   {ATTR_TEXT_VALIGN, ALIGN_CENTER},
                                                   {ATTR_TEXT_COLOR, theme::MUTED_TEXT},
                                                   {ATTR_TEXT_COLOR_SELECTED, theme::BRIGHT_TEXT},
                                                   {ATTR_IMAGE_ID_FOCUSED, PICTURE_TAB_SELECTED},
                                                   {ATTR_IMAGE_ID_HOVER_FOCUSED, PICTURE_TAB_SELECTED}});

bool HasTab(const PageRecord& page) {
  return CanShowPage(page) && !page.HasFlag(PAGE_FLAG_HIDDEN) && !ParentPageOf(page);
}

}  // namespace

std::vector<Tab> BuildTabBar(MenuNode& bar, TabHandlers handlers) {
  const auto& pages = CurrentTables().pages;
  const int count = static_cast<int>(std::ranges::count_if(pages, HasTab));
  const int width = std::clamp((DESIGN_WIDTH - 2 * EDGE) / std::max(count, 1), MIN_TAB_WIDTH, MAX_TAB_WIDTH);

  std::vector<Tab> tabs;
  for (const PageRecord& page : pages) {
    if (!HasTab(page)) continue;
    MenuNode& button = bar.Add(WidgetType::Button, {0, 0, width, TAB_HEIGHT}, TAB_STYLE);
    button.item->value = [&page] { return TypedValue::Text(GetPageTitle(page)); };
    button.item->onClick = [&page, handlers](const WidgetEvent& event) {
      (event.Number() == CLICK_AFTER_FOCUS ? handlers.onClicked : handlers.onSelected)(page);
    };
    tabs.push_back({&page, &button, page.pageIndex});
  }
  return tabs;
}
