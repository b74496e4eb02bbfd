#include "pages/advanced/faq_panel.h"

#include "pages/advanced/advanced_layout.h"
#include "pages/menu/node_widgets.h"
#include "pages/run_state.h"
#include "strings/advanced.h"

namespace {

using namespace advanced;

enum : NodeId { PANEL = 1, RULE, PICTURE, TEXT };

constexpr int HEIGHT = 216;
constexpr AttributeRecord PANEL_STYLE[] = {{ATTR_BACKGROUND, theme::HOVER}};
constexpr AttributeRecord PICTURE_STYLE[] = {{ATTR_IMAGE_ID, PICTURE_FAQ}};
constexpr auto TEXT_STYLE = Extend(theme::TEXT, {{ATTR_TEXT_ALIGN, ALIGN_CENTER}});

constexpr PageTemplateRow TEMPLATE[] = {
    {PANEL,
     NO_NODE,
     WidgetType::MovingPage,
     {DESIGN_WIDTH - EDGE - MONITOR_WIDTH, BODY_BOTTOM - HEIGHT, MONITOR_WIDTH, HEIGHT},
     PANEL_STYLE},
    {RULE, PANEL, WidgetType::Image, {0, 0, MONITOR_WIDTH, 2}, theme::ACCENT_RULE},
    {PICTURE, PANEL, WidgetType::Image, Square((MONITOR_WIDTH - 96) / 2, 16, 96), PICTURE_STYLE},
    {TEXT, PANEL, WidgetType::Text, {16, 120, MONITOR_WIDTH - 32, 72}, TEXT_STYLE, STR_FAQ_HINT},
};

struct FaqState {
  std::unique_ptr<MenuNode> panel = BuildMenuTree(TEMPLATE);
};

void ShowFaqPanel(bool shown) {
  MenuNode& panel = *RunState<FaqState>().panel;
  if (!shown) return DestroyNodeWidgets(panel);
  CreateNodeTreeWidgets(panel);
  RefreshNodeTree(panel);
  panel.element->BringToFront();
}

}  // namespace

void AttachFaqPanel(MenuNode& button) {
  button.SetAttribute({ATTR_REPORT_HOVER, true});
  button.item->onHover = ShowFaqPanel;
  // Opened by key, it would otherwise cover the readings for good.
  button.item->onFocus = [](bool gained) {
    if (!gained) ShowFaqPanel(false);
  };
  button.OnClick([] { ShowFaqPanel(true); });
}
