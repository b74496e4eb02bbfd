/*
 * Lays out a grid of fan and pump headers beside a chart of the processor fan's curve, and keeps
 * both up to date. Building the grid fills rows_, which ties each header to its dial and its speed
 * text. A reading goes into the row and its text at once, but reaches the dial only through
 * UpdateZyFanDials, which ReadNext calls at the end of a round and ReadAll leaves to its caller.
 * The chart is refreshed separately from the fan's live record.
 */
#include "pages/zy/fan_panels.h"

#include "engine/hii/hii_strings.h"
#include "gui/widgets/busy_spinner/busy_spinner.h"
#include "gui/widgets/line_chart/line_chart.h"
#include "pages/fan/fan_config.h"
#include "pages/fan/fan_page.h"
#include "pages/menu/node_widgets.h"
#include "pages/zy/zy_layout.h"
#include "pictures/zy.h"
#include "strings/zy_mode.h"

namespace {

using namespace zy;

// ABSENT keeps a header out of the grid, and WATER gives it a fixed pump picture instead of a
// turning dial.
enum Fitting { ABSENT, FAN, WATER };

struct FanHeader {
  SummaryItem item;
  uint16_t nameId;
  Fitting fitting;
};

// Sets the order of the cells and of the readings. Twelve entries are not ABSENT and fill four
// rows of three, which end at 40 + 4 * 50 = 240 of the panel's 248. A thirteenth would start a row
// that does not fit.
constexpr FanHeader FAN_HEADERS[] = {
    {SUMMARY_CPU_FAN, STR_ZY_FAN_CPU, FAN},
    {SUMMARY_CHASSIS_FAN_1, STR_ZY_FAN_CHASSIS_1, FAN},
    {SUMMARY_CHASSIS_FAN_2, STR_ZY_FAN_CHASSIS_2, FAN},
    {SUMMARY_CHASSIS_FAN_3, STR_ZY_FAN_CHASSIS_3, FAN},
    {SUMMARY_PUMP_HEADER, STR_ZY_FAN_PUMP_HEADER, WATER},
    {SUMMARY_CPU_OPTIONAL_FAN, STR_ZY_FAN_CPU_OPTIONAL, FAN},
    {SUMMARY_EXTENSION_FAN_1, STR_ZY_FAN_EXTENSION_1, FAN},
    {SUMMARY_EXTENSION_FAN_2, STR_ZY_FAN_EXTENSION_2, FAN},
    {SUMMARY_EXTENSION_FAN_3, STR_ZY_FAN_EXTENSION_3, FAN},
    {SUMMARY_ASSIST_FAN_1, STR_ZY_FAN_ASSIST_1, ABSENT},
    {SUMMARY_ASSIST_FAN_2, STR_ZY_FAN_ASSIST_2, ABSENT},
    {SUMMARY_ASSIST_FAN_3, STR_ZY_FAN_ASSIST_3, ABSENT},
    {SUMMARY_ASSIST_FAN_4, STR_ZY_FAN_ASSIST_4, ABSENT},
    {SUMMARY_ASSIST_FAN_5, STR_ZY_FAN_ASSIST_5, ABSENT},
    {SUMMARY_WATER_PUMP, STR_ZY_FAN_WATER_PUMP, ABSENT},
    {SUMMARY_AIO_PUMP, STR_ZY_FAN_AIO_PUMP, WATER},
    {SUMMARY_FLOW_1, STR_ZY_FAN_FLOW_1, WATER},
    {SUMMARY_FLOW_2, STR_ZY_FAN_FLOW_2, ABSENT},
    {SUMMARY_HIGH_AMP_FAN, STR_ZY_FAN_HIGH_AMP, FAN},
};

constexpr int32_t FAST_RPM = 1000;
constexpr int COLUMNS = 3;
constexpr int CELL_WIDTH = 136;
constexpr int CELL_HEIGHT = 50;
constexpr int DIAL_SIZE = 40;
constexpr int TEXT_LEFT = DIAL_SIZE + theme::GRID;

// The chart's attribute holds the address of this, so it must outlive the page.
constexpr ChartParameters CURVE_PARAMETERS = {ChartMode::Curve, 100};
constexpr Box CHART_BOX = {PADDING, TITLE_HEIGHT, 236, 143};
constexpr AttributeRecord CHART_GRID[] = {{ATTR_IMAGE_ID, PICTURE_ZY_CHART_GRID}};
constexpr auto AXIS_END = Extend(NOTE, {{ATTR_TEXT_ALIGN, ALIGN_END}});

}  // namespace

ZyFanPanels::ZyFanPanels(MenuNode& page) {
  BuildZyFanList(page.Add(WidgetType::Page, FANS_BOX, PANEL));
  BuildChart(page.Add(WidgetType::Page, FAN_CHART_BOX, PANEL));
}

void ZyFanPanels::BuildZyFanList(MenuNode& panel) {
  panel.Add(WidgetType::Text, TitleOf(FANS_BOX), PANEL_TITLE).SetText(STR_ZY_FAN_PROFILE);
  for (const FanHeader& header : FAN_HEADERS) {
    if (header.fitting == ABSENT) continue;
    // Counts the rows made so far, so an absent header leaves no gap. The pump header is cell 4,
    // in column 1 of row 1: x = 12 + 136 = 148 and y = 40 + 50 = 90.
    const int cell = static_cast<int>(rows_.size());
    const int x = PADDING + cell % COLUMNS * CELL_WIDTH;
    const int y = TITLE_HEIGHT + cell / COLUMNS * CELL_HEIGHT;
    MenuNode& dial = panel.Add(WidgetType::BusySpinner, Square(x, y + 2, DIAL_SIZE));
    panel.Add(WidgetType::Text, {x + TEXT_LEFT, y, CELL_WIDTH - TEXT_LEFT, 22}, NOTE).SetText(header.nameId);
    MenuNode& speed = panel.Add(WidgetType::Text, {x + TEXT_LEFT, y + 20, CELL_WIDTH - TEXT_LEFT, 22}, DETAIL);
    rows_.push_back({header.item, header.fitting == WATER, &dial, &speed.SetText(STR_ZY_NO_READING)});
  }
}

void ZyFanPanels::BuildChart(MenuNode& panel) {
  // From 183 to 203, between the chart and the button. The labels of both ends share this line.
  constexpr Box AXIS = Line(FAN_CHART_BOX, CHART_BOX.y + CHART_BOX.height, 20);
  panel.Add(WidgetType::Text, TitleOf(FAN_CHART_BOX), PANEL_TITLE).SetText(STR_ZY_FAN_CHART);
  panel.Add(WidgetType::Image, CHART_BOX, CHART_GRID);
  panel.Add(WidgetType::Text, {CHART_BOX.x + 4, CHART_BOX.y + 2, 56, 20}, NOTE).SetText(u"100%");
  panel.Add(WidgetType::Text, AXIS, NOTE).SetText(u"0");
  panel.Add(WidgetType::Text, AXIS, AXIS_END).SetText(u"100°C");
  chart_ = &panel.Add(WidgetType::LineChart, CHART_BOX);
  chart_->SetAttribute({ATTR_CHART_PARAMETERS, &CURVE_PARAMETERS});
  AttachVFanButton(panel.Add(WidgetType::Button, {PADDING - 3, 203, CHART_BOX.width + 6, 40}, SMALL_BUTTON)
                       .SetText(STR_ZY_FAN_CONTROL));
}

void ZyFanPanels::Read(Row& row) {
  const auto summary = BoardInfoProviders.BuildSystemSummaryText(row.item);
  // Without a summary, the last reading and its text stay as they were.
  if (!summary) return;
  row.reading = summary->reading;
  ChangeNodeText(*row.speed, summary->text);
}

void ZyFanPanels::ReadAll() {
  for (Row& row : rows_) Read(row);
}

void ZyFanPanels::ReadNext() {
  // Twelve calls make a round. The remainder below needs rows_ not to be empty, which FAN_HEADERS
  // ensures.
  Read(rows_[next_]);
  next_ = (next_ + 1) % rows_.size();
  if (next_ == 0) UpdateZyFanDials(Dials::Running);
}

void ZyFanPanels::UpdateZyFanDials(Dials dials) {
  for (const Row& row : rows_) {
    auto& dial = *row.dial->WidgetAs<CBusySpinner>();
    // A pump keeps its picture at any speed. A fan with a reading gets 0, so that no fixed picture
    // stands in for the spinner's frames.
    dial.SetFixedImageId(row.pumpsWater ? PICTURE_ZY_PUMP : row.reading == 0 ? PICTURE_SPINNER_STOPPED : 0);
    const bool turns = dials == Dials::Running && !row.pumpsWater && row.reading != 0;
    // 999 rpm takes the ten frames, 1000 rpm the six.
    if (turns) dial.SetSpinnerStyle(row.reading >= FAST_RPM ? SPINNER_SIX_FRAMES : SPINNER_TEN_FRAMES);
    // Passes on changes only, so a dial that already turns is not started again in each round.
    if (turns != dial.IsRunning()) dial.RunSpinner(turns);
  }
}

void ZyFanPanels::RefreshChart() {
  auto* chart = chart_->WidgetAs<CLineChart>();
  if (!chart) return;
  // A board that tells nothing of its fans has no curve to show.
  const FanRecord& fan = LiveFanRecord(FAN_CPU);
  RefreshNodeTree(chart_->SetState(fan.id == FAN_CPU ? WIDGET_NORMAL : WIDGET_HIDDEN));
  // The curve is worked out in pixels of the screen, so the layout's 236 by 143 is scaled first.
  chart->SetFanRecord(RecordToPixels(fan, ScaleX(CHART_BOX.width), ScaleY(CHART_BOX.height)));
}
