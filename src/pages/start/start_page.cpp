#include "pages/start/start_page.h"

#include <algorithm>

#include "engine/support/nvram.h"
#include "pages/advanced/advanced_mode.h"
#include "pages/boot_order/boot_menu.h"
#include "pages/boot_order/boot_order_page.h"
#include "pages/menu/page_display.h"
#include "pages/run_state.h"
#include "pages/screen_loan.h"
#include "pages/start_layout.h"
#include "post/boot/launch.h"
#include "strings/start.h"

namespace {

constexpr char16_t LAYOUT_VARIABLE[] = u"FPLayoutOrder";
constexpr EFI_GUID LAYOUT_GUID = Guid("4DB88A62-6721-47A0-9082-280B00323594");
constexpr EFI_GUID SHELL_FILE = Guid("C57AD6B7-0515-40A8-9D21-551652854E37");

void OnAdvancedModeButton() { EnterAdvancedMode(); }
void OnStartExitButton() { GetApplication().Quit(); }

void LaunchShell() {
  {
    const ScreenLoan loan;
    if (IsError(BootFirmwareVolumeFile(SHELL_FILE))) BootFilePathOnFileSystems(u"shell.efi");
  }
  ShowActivePage();
}

struct StartButton {
  uint16_t number;  // in FPLayoutOrder
  uint16_t pictureId;
  uint16_t textId;
  void (*onClick)();
};

constexpr StartButton BUTTONS[] = {
    {5, PICTURE_START_ADVANCED, STR_START_ADVANCED, OnAdvancedModeButton},
    {6, PICTURE_START_LEAVE, STR_START_LEAVE, OnStartExitButton},
    {7, PICTURE_START_SHELL, STR_START_SHELL, LaunchShell},
    {8, PICTURE_START_ORDER, STR_BOOT_ORDER, [] { OpenBootOrderPage(ShowStartPage); }},
    {9, PICTURE_START_DEVICES, STR_BBS_MENU, [] { OpenBbsMenuPage(ShowStartPage); }},
};

using ButtonOrder = std::array<uint16_t, std::size(BUTTONS)>;

// A stored order counts only when it names each button once.
ButtonOrder ReadStartPageOrder() {
  ButtonOrder usual;
  std::ranges::transform(BUTTONS, usual.begin(), &StartButton::number);
  const auto stored = ReadNvramValue<ButtonOrder>(LAYOUT_VARIABLE, LAYOUT_GUID);
  return stored && std::ranges::is_permutation(*stored, usual) ? *stored : usual;
}

struct StartState {
  ButtonOrder order = ReadStartPageOrder();
  std::unique_ptr<MenuNode> page;
};

enum : NodeId { ROOT = 1, BUTTON_ROW, DECORATION };

constexpr int LEFT = 90;
constexpr int WIDTH = 844;
constexpr int TILE_WIDTH = 162;
constexpr int TILE_HEIGHT = 208;
constexpr int ROW_TOP = 256;

constexpr auto TITLE = Extend(theme::TITLE, {{ATTR_FONT_SIZE, 50}});
constexpr auto TILE_CAPTION = Extend(theme::TEXT, {{ATTR_TEXT_ALIGN, ALIGN_CENTER}});
constexpr AttributeRecord ROW_STYLE[] = {{ATTR_LIST_DIRECTION, LIST_HORIZONTAL}, {ATTR_LIST_SPACING, theme::GRID}};

using enum WidgetType;

constexpr PageTemplateRow TEMPLATE[] = {
    {ROOT, NO_NODE, Page, FULL_SCREEN, theme::PAGE_GROUND},
    {DECORATION, ROOT, Image, FULL_SCREEN, start::BACKDROP},
    {DECORATION, ROOT, Text, {LEFT, 50, 640, 80}, TITLE, STR_START},
    {BUTTON_ROW, ROOT, ReorderList, {LEFT, ROW_TOP, WIDTH, TILE_HEIGHT}, ROW_STYLE},
    {DECORATION, ROOT, Text, {LEFT + 4, ROW_TOP + TILE_HEIGHT + 16, WIDTH, 24}, theme::CAPTION, STR_START_HINT},
    {DECORATION, ROOT, Text, {LEFT + 4, 705, WIDTH, 24}, theme::CAPTION, STR_VENDOR_NOTICE},
};

void AddStartButton(MenuNode& row, const StartButton& button) {
  MenuNode& tile = row.Add(Button, {0, 0, TILE_WIDTH, TILE_HEIGHT}, start::TILE).OnClick(button.onClick);
  MenuNode& picture = tile.Add(Image, Square((TILE_WIDTH - 64) / 2, 48, 64));
  picture.SetAttribute({ATTR_IMAGE_ID, button.pictureId});
  MenuNode& caption = tile.Add(Text, {theme::GRID, 128, TILE_WIDTH - 2 * theme::GRID, 56}, TILE_CAPTION);
  caption.SetText(button.textId);
  picture.ignoresPointer = caption.ignoresPointer = true;
}

std::unique_ptr<MenuNode> BuildStartPage(ButtonOrder& order) {
  auto page = BuildMenuTree(TEMPLATE);
  MenuNode& row = page->Get(BUTTON_ROW);
  for (const uint16_t number : order) AddStartButton(row, *std::ranges::find(BUTTONS, number, &StartButton::number));
  row.item->value = [&order] { return TypedValue::Order({order.begin(), order.end()}); };
  row.item->onClick = [&order](const WidgetEvent& event) {
    std::ranges::copy(event.Value()->AsOrder(), order.begin());
  };
  return page;
}

}  // namespace

void ShowStartPage() {
  StartState& state = RunState<StartState>();
  if (!state.page) state.page = BuildStartPage(state.order);
  ActivateNodePage(*state.page);
}

void SaveStartPageLayout() {
  WriteNvram(LAYOUT_VARIABLE, LAYOUT_GUID, VARIABLE_NV_BS_RT, BytesOf(RunState<StartState>().order));
}
