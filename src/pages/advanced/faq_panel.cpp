#include "pages/advanced/faq_panel.h"

#include "pages/advanced_layout.h"
#include "pages/menu/node_widgets.h"
#include "pages/run_state.h"
#include "strings/advanced.h"

namespace {

using namespace advanced;

enum : NodeId { PANEL = 1, RULE, PICTURE, TEXT };

constexpr int RULE_HEIGHT = 2;
constexpr int PADDING = 2 * theme::GRID;
constexpr int PICTURE_SIZE = 96;
constexpr int TEXT_TOP = PADDING + PICTURE_SIZE + theme::GRID;
constexpr int TEXT_HEIGHT = 9 * theme::GRID;
constexpr AttributeRecord PANEL_STYLE[] = {{ATTR_BACKGROUND, theme::HOVER}};
constexpr AttributeRecord PICTURE_STYLE[] = {{ATTR_IMAGE_ID, PICTURE_FAQ}};
constexpr auto TEXT_STYLE = Extend(theme::TEXT, {{ATTR_TEXT_ALIGN, ALIGN_CENTER}});

std::unique_ptr<MenuNode> BuildFaqPanel(const Box& place) {
  const PageTemplateRow rows[] = {
      {PANEL, NO_NODE, WidgetType::MovingPage, place, PANEL_STYLE},
      {RULE, PANEL, WidgetType::Image, {0, 0, place.width, RULE_HEIGHT}, theme::ACCENT_RULE},
      {PICTURE, PANEL, WidgetType::Image, Square((place.width - PICTURE_SIZE) / 2, PADDING, PICTURE_SIZE),
       PICTURE_STYLE},
      {TEXT,
       PANEL,
       WidgetType::Text,
       {PADDING, TEXT_TOP, place.width - 2 * PADDING, TEXT_HEIGHT},
       TEXT_STYLE,
       STR_FAQ_HINT},
  };
  return BuildMenuTree(rows);
}

// One for each page that has the button.
struct FaqState {
  std::vector<std::unique_ptr<MenuNode>> panels;
};

void ShowFaqPanel(MenuNode& panel, bool shown) {
  if (!shown) return DestroyNodeWidgets(panel);
  CreateNodeTreeWidgets(panel);
  RefreshNodeTree(panel);
  panel.element->BringToFront();
}

}  // namespace

void AttachFaqPanel(MenuNode& button, const Box& place) {
  MenuNode& panel = *RunState<FaqState>().panels.emplace_back(BuildFaqPanel(place));
  const auto show = [&panel](bool shown) { ShowFaqPanel(panel, shown); };
  button.SetAttribute({ATTR_REPORT_HOVER, true});
  button.item->onHover = show;
  // Opened by key, it would otherwise cover the readings for good.
  button.item->onFocus = [show](bool gained) {
    if (!gained) show(false);
  };
  button.OnClick([show] { show(true); });
}
