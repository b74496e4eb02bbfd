#include "pages/advanced/monitor_panel.h"

#include <algorithm>

#include "pages/advanced_layout.h"
#include "pages/menu/node_widgets.h"
#include "pages/menu/page_strings.h"
#include "pages/rows/live_refresh.h"
#include "pages/run_state.h"
#include "pages/system_info/board_info.h"
#include "strings/advanced.h"

namespace {

using namespace advanced;

struct Reading {
  uint16_t sectionId;
  uint16_t nameId;
  uint16_t valueId;
};

constexpr Reading READINGS[] = {
    {STR_MONITOR_CPU, STR_MONITOR_CPU_FREQUENCY, STR_MONITOR_CPU_FREQUENCY_VALUE},
    {STR_MONITOR_CPU, STR_MONITOR_TEMPERATURE, STR_MONITOR_TEMPERATURE_VALUE},
    {STR_MONITOR_CPU, STR_MONITOR_BCLK, STR_MONITOR_BCLK_VALUE},
    {STR_MONITOR_CPU, STR_MONITOR_CORE_VOLTAGE, STR_MONITOR_CORE_VOLTAGE_VALUE},
    {STR_MONITOR_CPU, STR_MONITOR_RATIO, STR_MONITOR_RATIO_VALUE},
    {STR_MONITOR_MEMORY, STR_MONITOR_MEMORY_FREQUENCY, STR_MONITOR_MEMORY_FREQUENCY_VALUE},
    {STR_MONITOR_MEMORY, STR_MONITOR_MEMORY_VOLTAGE, STR_MONITOR_MEMORY_VOLTAGE_VALUE},
    {STR_MONITOR_MEMORY, STR_MONITOR_CAPACITY, STR_MONITOR_CAPACITY_VALUE},
    {STR_MONITOR_VOLTAGE, STR_MONITOR_12V, STR_MONITOR_12V_VALUE},
    {STR_MONITOR_VOLTAGE, STR_MONITOR_5V, STR_MONITOR_5V_VALUE},
    {STR_MONITOR_VOLTAGE, STR_MONITOR_3V3, STR_MONITOR_3V3_VALUE},
};

struct Query {
  SummaryItem item;
  uint16_t valueId;
};

// One is made per tick, so that no pass of the loop waits for more than one slow sensor.
constexpr Query QUERIES[] = {
    {SUMMARY_CPU_TEMPERATURE, STR_MONITOR_TEMPERATURE_VALUE},
    {SUMMARY_REFERENCE_CLOCK, STR_MONITOR_BCLK_VALUE},
    {SUMMARY_CORE_VOLTAGE, STR_MONITOR_CORE_VOLTAGE_VALUE},
    {SUMMARY_CPU_RATIO, STR_MONITOR_RATIO_VALUE},
    {SUMMARY_CPU_SPEED, STR_MONITOR_CPU_FREQUENCY_VALUE},
    {SUMMARY_MEMORY_SPEED, STR_MONITOR_MEMORY_FREQUENCY_VALUE},
    {SUMMARY_DRAM_VOLTAGE, STR_MONITOR_MEMORY_VOLTAGE_VALUE},
    {SUMMARY_SECOND_DRAM_VOLTAGE, STR_MONITOR_SECOND_MEMORY_VOLTAGE_VALUE},
    {SUMMARY_MEMORY_SIZE, STR_MONITOR_CAPACITY_VALUE},
    {SUMMARY_12V_RAIL, STR_MONITOR_12V_VALUE},
    {SUMMARY_5V_RAIL, STR_MONITOR_5V_VALUE},
    {SUMMARY_3V3_RAIL, STR_MONITOR_3V3_VALUE},
};

constexpr int PADDING = 16;
constexpr int INNER_WIDTH = MONITOR_WIDTH - 2 * PADDING;
constexpr int COLUMN_WIDTH = INNER_WIDTH / 2;
constexpr int TITLE_HEIGHT = 48;
constexpr int SECTION_HEIGHT = 40;
constexpr int LINE_HEIGHT = 20;
constexpr int CELL_HEIGHT = 52;

constexpr AttributeRecord ICON_STYLE[] = {{ATTR_IMAGE_ID, PICTURE_MONITOR}};
constexpr auto TITLE_STYLE = Extend(theme::TEXT, {{ATTR_TEXT_COLOR, theme::BRIGHT_TEXT}});
constexpr auto SECTION_STYLE = Extend(theme::TEXT, {{ATTR_TEXT_COLOR, theme::ACCENT_TEXT}});
constexpr auto NAME_STYLE = Extend(theme::CAPTION, {{ATTR_FONT_SIZE, 13}});

struct MonitorState {
  size_t nextQuery = 0;
};

void TakeReading(const Query& query) {
  if (const auto reading = BoardInfoProviders.BuildSystemSummaryText(query.item)) {
    SetHiiStringPrintf(SetupHiiHandle, query.valueId, u"%s", reading->text);
  }
}

void RefreshHardwareMonitor(MenuNode& panel) {
  if (IsPointerBusy()) return;
  size_t& next = RunState<MonitorState>().nextQuery;
  if (next == std::size(QUERIES)) {
    next = 0;
    for (const auto& text : panel.children) {
      if (GetNodeDisplayValue(*text->item) != text->item->shownValue) text->MarkDirty(DIRTY_VALUE);
    }
    RefreshNodeTree(panel);
  }
  TakeReading(QUERIES[next++]);
}

}  // namespace

void BuildHardwareMonitorPanel(MenuNode& panel) {
  // A round of refreshes takes twelve seconds, too long for the panel to stand empty.
  for (const Query& query : QUERIES) TakeReading(query);
  panel.SetAttribute({ATTR_REFRESH_TICKS, 1});
  panel.item->onRefresh = [&panel] { RefreshHardwareMonitor(panel); };
  panel.Add(WidgetType::Image, Square(PADDING, 12, 24), ICON_STYLE);
  panel.Add(WidgetType::Text, {PADDING + 32, 0, INNER_WIDTH - 24, TITLE_HEIGHT}, TITLE_STYLE)
      .SetText(STR_HARDWARE_MONITOR);

  int y = TITLE_HEIGHT;
  for (const Reading* reading = std::begin(READINGS); reading != std::end(READINGS);) {
    const uint16_t section = reading->sectionId;
    panel.Add(WidgetType::Image, {PADDING, y, INNER_WIDTH, 1}, theme::RULE);
    panel.Add(WidgetType::Text, {PADDING, y + 4, INNER_WIDTH, SECTION_HEIGHT - 4}, SECTION_STYLE).SetText(section);
    y += SECTION_HEIGHT;

    const int count = static_cast<int>(std::ranges::count(READINGS, section, &Reading::sectionId));
    for (int i = 0; i < count; ++i, ++reading) {
      const int x = PADDING + i % 2 * (COLUMN_WIDTH + 4);
      const int top = y + i / 2 * CELL_HEIGHT;
      const int width = i % 2 == 0 && i + 1 == count ? INNER_WIDTH : COLUMN_WIDTH + 4;
      panel.Add(WidgetType::Text, {x, top, width, LINE_HEIGHT}, NAME_STYLE).SetText(reading->nameId);
      panel.Add(WidgetType::Text, {x, top + LINE_HEIGHT, width, LINE_HEIGHT + 2}, TITLE_STYLE)
          .SetText(reading->valueId);
    }
    y += (count + 1) / 2 * CELL_HEIGHT;
  }
}
