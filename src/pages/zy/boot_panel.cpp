/*
 * Lists the options of the cached BootOrder as rows that can be reordered, and writes each new
 * order back to that cache. The constructor builds the nodes from the filtered order, and Update
 * builds them again only when the cache no longer yields the order_ they were made from. A move by
 * the user runs the other way, through order_ into the cache. Each build replaces the panel's
 * children, so a pointer to one of them lasts only until the next build.
 */
#include "pages/zy/boot_panel.h"

#include <algorithm>

#include "engine/variables/variable_cache.h"
#include "engine/variables/variable_index.h"
#include "pages/boot_order/boot_rows.h"
#include "pages/menu/node_widgets.h"
#include "pages/zy/zy_layout.h"
#include "platform/byte_reader.h"
#include "post/boot/boot_options.h"
#include "strings/zy_mode.h"

namespace {

using namespace zy;

constexpr int LIST_TOP = 80;
constexpr int LIST_LEFT = PADDING - 3;  // a button's frame lies inside its box
// 288 - 2 * 9 = 270. Both boot boxes are 288 wide, so the rows fit the expanded panel too.
constexpr int ROW_WIDTH = BOOT_BOX.width - 2 * LIST_LEFT;
constexpr int ROW_HEIGHT = 50;
// Keeps the ellipsis of a long name clear of the row's frame.
constexpr int ROW_TEXT_INSET = 8;
constexpr int KEYS_HEIGHT = 28;
constexpr int SIZE_BUTTON_WIDTH = 112;

constexpr auto ROW = Extend(SMALL_BUTTON, {{ATTR_TEXT_ALIGN, ALIGN_START},
                                           {ATTR_LABEL_WRAPS, true},
                                           {ATTR_LABEL_INSET, ROW_TEXT_INSET},
                                           {ATTR_ICON_PLACEMENT, ICON_BEFORE_TEXT},
                                           {ATTR_ICON_SIZE, 40}});

// A disabled option is in the cached order as a number that no option has.
std::vector<uint16_t> ListedOptions() {
  std::vector<uint16_t> listed;
  // A lone byte at the end stays unread. An order of 3, 1, 3 is listed as 3, 1, since a repeated
  // number keeps its first place.
  for (ByteReader reader(CachedValue(VARIABLE_BOOT_ORDER)); reader.Remaining() >= sizeof(uint16_t);) {
    const BootOption* option = FindBootOption(reader.Read<uint16_t>());
    if (option && !option->IsHidden() && std::ranges::count(listed, option->number) == 0) {
      listed.push_back(option->number);
    }
  }
  return listed;
}

}  // namespace

ZyBootPanel::ZyBootPanel(MenuNode& page, std::function<void(bool)> onResize)
    : panel_(page.Add(WidgetType::Page)), onResize_(std::move(onResize)) {
  BuildZyBootList();
}

void ZyBootPanel::BuildZyBootList() {
  const Box box = expanded_ ? EXPANDED_BOOT_BOX : BOOT_BOX;
  const int sizeButtonLeft = box.width - LIST_LEFT - SIZE_BUTTON_WIDTH;
  order_ = ListedOptions();
  // The size button goes with the other children, so sizeButton_ has to be set again below.
  panel_.children.clear();
  panel_.SetLayout(box, PANEL);
  panel_.MarkDirty(DIRTY_WIDGETS);

  panel_.Add(WidgetType::Text, {PADDING, 0, sizeButtonLeft - PADDING, TITLE_HEIGHT + 4}, PANEL_TITLE)
      .SetText(STR_ZY_BOOT_PRIORITY);
  sizeButton_ = &panel_.Add(WidgetType::Button, {sizeButtonLeft, 4, SIZE_BUTTON_WIDTH, 36}, SMALL_BUTTON);
  sizeButton_->SetText(STR_ZY_SWITCH_ALL).OnClick([this] { ToggleZyBootListSize(); });
  panel_.Add(WidgetType::Text, Line(box, TITLE_HEIGHT, LIST_TOP - TITLE_HEIGHT), NOTE)
      .SetText(order_.empty() ? STR_ZY_NO_BOOT_DEVICE : STR_ZY_BOOT_HELP);
  if (order_.size() > 1) {
    panel_.Add(WidgetType::Text, Line(box, box.height - KEYS_HEIGHT, KEYS_HEIGHT), NOTE).SetText(STR_ZY_BOOT_KEYS);
  }

  // 311 - 80 - 28 = 203 high, or 439 when expanded. The foot stays free even when there is no note
  // about the keys.
  const Box listBox = {LIST_LEFT, LIST_TOP, box.width - LIST_LEFT, box.height - LIST_TOP - KEYS_HEIGHT};
  MenuNode& list = panel_.Add(WidgetType::ReorderList, listBox, theme::VERTICAL_LIST);
  list.item->value = [this] { return TypedValue::Order(order_); };
  list.item->onClick = [this](const WidgetEvent& event) { ApplyZyBootOrder(event.Value()->AsOrder()); };
  for (const uint16_t number : order_) {
    MenuNode& row = list.Add(WidgetType::Button, {0, 0, ROW_WIDTH, ROW_HEIGHT}, ROW);
    row.SetAttribute({ATTR_ICON_ID, DeviceKindIcon(BootOptionDeviceKind(number))});
    // Goes unchecked because ListedOptions has just let in only numbers that FindBootOption knows.
    row.SetText(FindBootOption(number)->description);
  }
}

void ZyBootPanel::Update() {
  if (order_ == ListedOptions()) return;
  // Has to be asked before the build, which removes the node that has the focus.
  const bool hadFocus = FindFocusedNode(panel_) != nullptr;
  BuildZyBootList();
  RefreshNodeTree(panel_);
  if (hadFocus) FocusNode(panel_);
}

void ZyBootPanel::ToggleZyBootListSize() {
  expanded_ = !expanded_;
  onResize_(expanded_);
  BuildZyBootList();
  RefreshNodeTree(panel_);
  FocusNode(*sizeButton_);
}

void ZyBootPanel::ApplyZyBootOrder(std::span<const uint16_t> order) {
  // Kept in step with the cache, so that the next Update has no reason to build the rows again.
  order_.assign(order.begin(), order.end());
  RearrangeCachedBootOrder(order_);
}
