/*
 * Builds five panels from one template, fills in what is installed once, and then keeps the sensor
 * readings current. The constructor reads the firmware, processor, memory and storage texts, which
 * are not read again. ReadAll takes the voltage and the temperatures together, while
 * RefreshZyMonitor takes one of the two groups per call, with temperaturesNext_ holding the turn.
 * Each reading of the temperatures also moves the history chart on by one sample, so the pace of
 * the calls sets the time that the chart spans.
 */
#include "pages/zy/info_panels.h"

#include <algorithm>

#include "gui/widgets/line_chart/line_chart.h"
#include "pages/menu/node_widgets.h"
#include "pages/system_info/summary_reading.h"
#include "pages/zy/zy_layout.h"

namespace {

using namespace zy;
using enum WidgetType;

// LABEL is shared by the nodes that are never looked up. Each of the other ids belongs to a single
// row of the template, so that Get can find its node.
enum : NodeId {
  PANELS = 1,
  INFORMATION,
  FIRMWARE,
  CPU_NAME,
  CPU_SPEED,
  MEMORY,
  TEMPERATURE,
  HISTORY,
  CPU_TEMPERATURE,
  SENSORS,
  CORE_VOLTAGE,
  BOARD_TEMPERATURE,
  DRAM,
  STORAGE,
  LABEL,
};

// The scale is also the upper limit for the samples in ReadTemperatures. The chart's attribute
// holds the address of this, so it must outlive the page.
constexpr ChartParameters HISTORY_PARAMETERS = {ChartMode::Samples, 100};
constexpr Box HISTORY_BOX = Line(TEMPERATURE_BOX, TITLE_HEIGHT, 92);
constexpr int DIMM_HEIGHT = 36;
constexpr int DIMM_NAME_WIDTH = 72;
// Seven rows fit under the title, as 40 + 7 * 20 = 180 of the panel's 192. An eighth would end at
// 200.
constexpr int PORT_HEIGHT = 20;
constexpr int PORT_NAME_WIDTH = 80;

constexpr auto BRIGHT_DETAIL = Extend(DETAIL, {{ATTR_TEXT_COLOR, theme::BRIGHT_TEXT}});
constexpr auto READING = Extend(theme::HEADING, {{ATTR_FONT_SIZE, 20}});
constexpr auto SENSOR_NAME = Extend(NOTE, {{ATTR_TEXT_VALIGN, ALIGN_END}});

// clang-format off
constexpr PageTemplateRow TEMPLATE[] = {
    {PANELS,            NO_NODE,     Page,      {0, 0, STORAGE_BOX.x + STORAGE_BOX.width, STORAGE_BOX.y + STORAGE_BOX.height}},
    {INFORMATION,       PANELS,      Page,      INFORMATION_BOX,                PANEL},
    {LABEL,             INFORMATION, Text,      TitleOf(INFORMATION_BOX),       PANEL_TITLE, STR_ZY_INFORMATION},
    {FIRMWARE,          INFORMATION, Text,      Line(INFORMATION_BOX, 40, 24),  BRIGHT_DETAIL},
    {CPU_NAME,          INFORMATION, Text,      Line(INFORMATION_BOX, 64, 24),  DETAIL},
    {CPU_SPEED,         INFORMATION, Text,      Line(INFORMATION_BOX, 88, 24),  DETAIL},
    {MEMORY,            INFORMATION, Text,      Line(INFORMATION_BOX, 112, 24), DETAIL},
    {TEMPERATURE,       PANELS,      Page,      TEMPERATURE_BOX,                PANEL},
    {LABEL,             TEMPERATURE, Text,      TitleOf(TEMPERATURE_BOX),       PANEL_TITLE, STR_ZY_CPU_TEMPERATURE},
    {LABEL,             TEMPERATURE, Image,     HISTORY_BOX,                    theme::PAGE_GROUND},
    {HISTORY,           TEMPERATURE, LineChart, HISTORY_BOX},
    {CPU_TEMPERATURE,   HISTORY,     Text,      {8, 4, 96, 28},                 READING},
    {SENSORS,           PANELS,      Page,      SENSORS_BOX,                    PANEL},
    {LABEL,             SENSORS,     Text,      Line(SENSORS_BOX, 0, 34),       SENSOR_NAME, STR_ZY_CORE_VOLTAGE},
    {CORE_VOLTAGE,      SENSORS,     Text,      Line(SENSORS_BOX, 34, 28),      READING},
    {LABEL,             SENSORS,     Text,      Line(SENSORS_BOX, 64, 42),      SENSOR_NAME, STR_ZY_BOARD_TEMPERATURE},
    {BOARD_TEMPERATURE, SENSORS,     Text,      Line(SENSORS_BOX, 106, 28),     READING},
    {DRAM,              PANELS,      Page,      DRAM_BOX,                       PANEL},
    {LABEL,             DRAM,        Text,      TitleOf(DRAM_BOX),              PANEL_TITLE, STR_ZY_DRAM_STATUS},
    {STORAGE,           PANELS,      Page,      STORAGE_BOX,                    PANEL},
    {LABEL,             STORAGE,     Text,      TitleOf(STORAGE_BOX),           PANEL_TITLE, STR_ZY_SATA_INFORMATION},
};
// clang-format on

// The name follows the language; the value is read once.
void SetNamedValue(MenuNode& text, uint16_t nameId, SummaryItem item) {
  // The lambda owns its copy of the value, so it can be called long after this function has
  // returned.
  text.item->value = [nameId, value = ReadSummary(item)] { return TypedValue::Text(GetHiiString(nameId) + value); };
}

// A provider's "name: value", with the value in a column of its own.
void AddSocket(MenuNode& panel, const Box& line, int nameWidth, std::u16string_view text) {
  const size_t split = text.find(VALUE_COLOR);
  // A text without the marker has no value to set apart and gets the whole line.
  if (split == text.npos) {
    panel.Add(Text, line, DETAIL).SetText(text);
    return;
  }
  // This box runs on beneath the value's, so the name has to be short enough for its column. In
  // the DRAM panel the line starts at 12 and is 288 wide, which puts the value at 84 with a width
  // of 216. The value's text keeps the marker at its start.
  panel.Add(Text, line, DETAIL).SetText(text.substr(0, split));
  panel.Add(Text, {line.x + nameWidth, line.y, line.width - nameWidth, line.height}, DETAIL)
      .SetText(text.substr(split));
}

void ShowReading(MenuNode& text, SummaryItem item) { ChangeNodeText(text, ReadSummary(item)); }

}  // namespace

ZyInfoPanels::ZyInfoPanels(MenuNode& page) : panels_(page.AppendChildNode(BuildMenuTree(TEMPLATE))) {
  // It reaches over the top bar.
  panels_.ignoresPointer = true;
  panels_.Get(FIRMWARE).SetText(ReadSummary(SUMMARY_FIRMWARE));
  panels_.Get(CPU_NAME).SetText(ReadSummary(SUMMARY_CPU_NAME));
  SetNamedValue(panels_.Get(CPU_SPEED), STR_ZY_SPEED, SUMMARY_CPU_SPEED);
  SetNamedValue(panels_.Get(MEMORY), STR_ZY_MEMORY, SUMMARY_MEMORY);
  panels_.Get(HISTORY).SetAttribute({ATTR_CHART_PARAMETERS, &HISTORY_PARAMETERS});

  for (size_t slot = 0; slot < DIMM_SLOTS; ++slot) {
    // Slot 1 starts at 40 + 36 = 76. Four slots end at 184 of the panel's 192, so a fifth would
    // not fit.
    const Box box = Line(DRAM_BOX, TITLE_HEIGHT + static_cast<int>(slot) * DIMM_HEIGHT, DIMM_HEIGHT);
    // One pixel high, along the upper edge of the row.
    panels_.Get(DRAM).Add(Image, {box.x, box.y, box.width, 1}, theme::RULE);
    AddSocket(panels_.Get(DRAM), box, DIMM_NAME_WIDTH, BoardInfoProviders.GetDimmText(slot));
  }
  for (size_t port = 0; port < STORAGE_PORTS; ++port) {
    const Box box = Line(STORAGE_BOX, TITLE_HEIGHT + static_cast<int>(port) * PORT_HEIGHT, PORT_HEIGHT);
    AddSocket(panels_.Get(STORAGE), box, PORT_NAME_WIDTH, BoardInfoProviders.GetStorageText(port));
  }
}

// Leaves temperaturesNext_ alone, so the turns go on from where they were.
void ZyInfoPanels::ReadAll() {
  ShowReading(panels_.Get(CORE_VOLTAGE), SUMMARY_CORE_VOLTAGE);
  ReadTemperatures();
}

void ZyInfoPanels::RefreshZyMonitor() {
  // The exchange flips the flag and returns its old value. The first call finds false and reads
  // the voltage, the second finds true and reads the temperatures, so the history gains one sample
  // in two calls.
  if (std::exchange(temperaturesNext_, !temperaturesNext_)) return ReadTemperatures();
  ShowReading(panels_.Get(CORE_VOLTAGE), SUMMARY_CORE_VOLTAGE);
}

void ZyInfoPanels::ReadTemperatures() {
  ShowReading(panels_.Get(BOARD_TEMPERATURE), SUMMARY_MOTHERBOARD_TEMPERATURE);
  ShowReading(panels_.Get(CPU_TEMPERATURE), SUMMARY_CPU_TEMPERATURE);
  // The chart needs a number, so the processor's temperature is queried again apart from the text
  // above.
  const int degrees = BoardInfoProviders.QueryBoardInfo(BOARD_CPU_TEMPERATURE);
  // Keeps the sample on the chart's scale: 105 becomes 100, and -5 becomes 0. The widget is used
  // unchecked, which is why the page must have been shown.
  panels_.Get(HISTORY).WidgetAs<CLineChart>()->ShiftInSample(std::clamp<int>(degrees, 0, HISTORY_PARAMETERS.scale));
}
