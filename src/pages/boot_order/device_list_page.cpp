#include "pages/boot_order/device_list_page.h"

#include "pages/dialogs/message_box.h"
#include "pages/menu/page_display.h"
#include "pages/run_state.h"
#include "pages/start_layout.h"
#include "strings/exit_actions.h"

namespace {

enum : NodeId { ROOT = 1, BACK, TITLE, HEADING, HINT, DECORATION, LIST };

constexpr kit::Color TITLE_COLOR = 0xFFF08040;
constexpr Box LIST_BOX = {340, 152, 580, 546};
constexpr Box ROW_BOX = {0, 0, 560, 50};
constexpr int NAME_LEFT = 56;

constexpr auto TITLE_STYLE = Extend(theme::TITLE, {{ATTR_FONT_SIZE, 40}, {ATTR_TEXT_COLOR, TITLE_COLOR}});
constexpr auto HEADING_STYLE = Extend(theme::HEADING, {{ATTR_FONT_SIZE, 20}});
constexpr auto HINT_STYLE = Extend(theme::CAPTION, {{ATTR_TEXT_VALIGN, ALIGN_START}});
constexpr auto BACK_STYLE = Extend(start::TILE, {{ATTR_IMAGE_ID, PICTURE_START_BACK}});
constexpr auto LIST_STYLE = Extend(theme::VERTICAL_LIST, {{ATTR_LIST_SPACING, 2}});

using enum WidgetType;

constexpr PageTemplateRow TEMPLATE[] = {
    {ROOT, NO_NODE, Page, FULL_SCREEN, theme::PAGE_GROUND},    {DECORATION, ROOT, Image, FULL_SCREEN, start::BACKDROP},
    {BACK, ROOT, Button, Square(40, 80, 48), BACK_STYLE},      {TITLE, ROOT, Text, {100, 72, 640, 64}, TITLE_STYLE},
    {HEADING, ROOT, Text, {100, 156, 224, 40}, HEADING_STYLE}, {HINT, ROOT, Text, {100, 200, 216, 200}, HINT_STYLE},
};

struct ShownDeviceList {
  std::unique_ptr<MenuNode> root;
};

}  // namespace

DeviceListPage::DeviceListPage(uint16_t titleId, uint16_t headingId, uint16_t hintId, WidgetType listType,
                               void (*onLeave)())
    : root_(BuildMenuTree(TEMPLATE)) {
  root_->Get(TITLE).SetText(titleId);
  root_->Get(HEADING).SetText(headingId);
  root_->Get(HINT).SetText(hintId);
  root_->Add(listType, LIST_BOX, LIST_STYLE).id = LIST;
  const auto askToLeave = [onLeave] { ShowConfirmDialog(STR_SAVE_AND_EXIT, STR_SAVE_AND_EXIT_QUESTION, onLeave); };
  root_->Get(BACK).OnClick(askToLeave);
  root_->item->onCancel = askToLeave;
}

MenuNode& DeviceListPage::List() { return root_->Get(LIST); }

MenuNode& DeviceListPage::AddRow(std::u16string_view name, DeviceKind kind) {
  MenuNode& row = List().Add(Button, ROW_BOX, start::TILE);
  if (const uint16_t iconId = DeviceKindIcon(kind)) {
    row.Add(Image, Square(theme::GRID, 5, 40)).SetAttribute({ATTR_IMAGE_ID, iconId});
  }
  row.Add(Text, {NAME_LEFT, 0, ROW_BOX.width - NAME_LEFT - theme::GRID, ROW_BOX.height}, theme::HEADING).SetText(name);
  for (const auto& part : row.children) part->ignoresPointer = true;
  return row;
}

void DeviceListPage::Show() {
  MenuItem* firstRow = List().children.empty() ? nullptr : List().children.front()->item.get();
  MenuNode& page = *root_;
  RunState<ShownDeviceList>().root = std::move(root_);
  ActivateNodePage(page, firstRow);
  // From now on the focus comes back to where it was.
  RunningSetup->activeFocus = nullptr;
}
