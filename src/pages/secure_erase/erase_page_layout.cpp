#include "pages/secure_erase/erase_page_layout.h"

#include "engine/hii/hii_strings.h"
#include "pages/advanced_layout.h"
#include "pages/menu/node_widgets.h"
#include "strings/secure_erase.h"

namespace {

enum : NodeId { ROOT = 1, DECORATION, CLOCK, DEVICE_ROWS, NO_DRIVES, EXIT };

constexpr int EDGE = advanced::EDGE;
constexpr int WIDTH = DESIGN_WIDTH - 2 * EDGE;
constexpr int TABLE_TOP = 88;
constexpr int HEADINGS_HEIGHT = 48;
constexpr int ROWS_TOP = TABLE_TOP + HEADINGS_HEIGHT + theme::GRID;
constexpr int NOTE_TOP = 560;
constexpr int NOTE_HEIGHT = 136;
constexpr int ROW_INSET = 12;
constexpr int ROW_HEIGHT = 56;

std::u16string StateText(const EraseDevice& device) {
  switch (device.state) {
    case DriveState::Ready: return GetHiiString(STR_DRIVE_READY);
    case DriveState::Frozen: return GetHiiString(STR_DRIVE_FROZEN);
    case DriveState::Locked: return GetHiiString(STR_DRIVE_LOCKED);
    default: return GetHiiString(STR_DRIVE_NOT_SUPPORTED);
  }
}

struct Column {
  uint16_t headingId;
  int width;
  std::u16string (*text)(const EraseDevice&);
};
constexpr Column COLUMNS[] = {
    {STR_ERASE_PORT, 128, [](const EraseDevice& device) { return device.portName; }},
    {STR_ERASE_NAME, 448, [](const EraseDevice& device) { return device.model; }},
    {STR_ERASE_STATUS, 192, StateText},
    {STR_ERASE_CAPACITY, 176, [](const EraseDevice& device) { return device.capacity; }},
};

constexpr AttributeRecord HEADER_ART[] = {{ATTR_IMAGE_ID, PICTURE_ADVANCED_HEADER}};
constexpr AttributeRecord LOGO[] = {{ATTR_IMAGE_ID, PICTURE_ADVANCED_LOGO}};
constexpr AttributeRecord NOTE_ICON[] = {{ATTR_IMAGE_ID, PICTURE_HELP_INFO}};
constexpr auto NOTE = Extend(theme::CAPTION, {{ATTR_TEXT_COLOR, theme::NORMAL_TEXT}});
constexpr auto EMPTY = Extend(theme::TEXT, {{ATTR_TEXT_ALIGN, ALIGN_CENTER}, {ATTR_TEXT_COLOR, theme::MUTED_TEXT}});
constexpr auto CELL = Extend(advanced::LINK, {{ATTR_CLICK_WHEN_NOT_FOCUSABLE, true}});

using enum WidgetType;

// clang-format off
constexpr PageTemplateRow TEMPLATE[] = {
    {ROOT,        NO_NODE, MovingPage,   FULL_SCREEN,                                          theme::PAGE_GROUND},
    {DECORATION,  ROOT,    Image,        {0, 0, DESIGN_WIDTH, 80},                             HEADER_ART},
    {DECORATION,  ROOT,    Image,        {EDGE + 8, 24, 48, 32, true},                         LOGO},
    {DECORATION,  ROOT,    Text,         {EDGE + 72, 20, 720, 40},                             theme::TITLE, STR_SECURE_ERASE},
    {CLOCK,       ROOT,    Clock,        {EDGE + WIDTH - 176, 16, 176, 48},                    theme::CONTROL},
    {DECORATION,  ROOT,    Image,        {EDGE, TABLE_TOP, WIDTH, NOTE_TOP - TABLE_TOP - 8},   theme::PANEL_GROUND},
    {DECORATION,  ROOT,    Image,        {EDGE, TABLE_TOP + HEADINGS_HEIGHT, WIDTH, 1},        theme::RULE},
    {DEVICE_ROWS, ROOT,    VerticalList, {EDGE, ROWS_TOP, WIDTH, NOTE_TOP - ROWS_TOP - 16},    theme::VERTICAL_LIST},
    {NO_DRIVES,   ROOT,    Text,         {EDGE, ROWS_TOP, WIDTH, 2 * ROW_HEIGHT},              EMPTY, STR_ERASE_NO_DRIVES},
    {DECORATION,  ROOT,    Image,        {EDGE, NOTE_TOP, WIDTH, NOTE_HEIGHT},                 theme::PANEL_GROUND},
    {DECORATION,  ROOT,    Image,        Square(EDGE + 24, NOTE_TOP + NOTE_HEIGHT / 2 - 12, 24), NOTE_ICON},
    {DECORATION,  ROOT,    Text,         {EDGE + 72, NOTE_TOP + 4, WIDTH - 96, NOTE_HEIGHT - 8}, NOTE, STR_ERASE_EXPLANATION},
    {EXIT,        ROOT,    Button,       {EDGE + WIDTH - theme::BUTTON_WIDTH, 712, theme::BUTTON_WIDTH, theme::BUTTON_HEIGHT}, theme::SECONDARY_BUTTON, STR_EXIT_BUTTON},
};
// clang-format on

void AddHeadings(MenuNode& page) {
  for (int x = EDGE + ROW_INSET + advanced::ROW_INDENT; const Column& column : COLUMNS) {
    page.Add(Text, {x, TABLE_TOP, column.width, HEADINGS_HEIGHT}, theme::CAPTION).SetText(column.headingId);
    x += column.width;
  }
}

void AddDeviceRow(MenuNode& list, EraseDevice& device, void (*onDevice)(EraseDevice&)) {
  MenuNode& row = list.Add(Group, {ROW_INSET, 0, WIDTH - 2 * ROW_INSET}, advanced::CONTROL_ROW);
  for (const Column& column : COLUMNS) {
    MenuNode& cell = row.Add(Button, {0, 0, column.width, ROW_HEIGHT}, CELL);
    cell.item->value = [&device, &column] { return TypedValue::Text(column.text(device)); };
    // The first cell holds the focus for the whole row.
    cell.item->focusable = &column == COLUMNS;
    cell.OnClick([&row, &device, onDevice] {
      FocusNode(row);
      onDevice(device);
    });
  }
}

}  // namespace

std::unique_ptr<MenuNode> BuildSecureErasePage(const EraseDeviceList& devices, void (*onDevice)(EraseDevice&),
                                               void (*onExit)()) {
  auto page = BuildMenuTree(TEMPLATE);
  AddHeadings(*page);
  for (const auto& device : devices) AddDeviceRow(page->Get(DEVICE_ROWS), *device, onDevice);
  page->Get(NO_DRIVES).SetState(devices.empty() ? WIDGET_NORMAL : WIDGET_HIDDEN);
  page->Get(CLOCK).item->focusable = false;
  page->Get(EXIT).OnClick(onExit);
  page->item->onCancel = onExit;
  return page;
}
