/*
 * Checks the conversion of fan curves to plot pixels and back, the rules for dragging a curve's
 * points, and the line chart that draws samples or a curve. Curves hold temperatures and duties,
 * which become x and y, with y growing downwards so that full duty is at 0. Dragging is tested in
 * degrees and percent by converting on the way in and out.
 */
#include "gui/gui_fixture.h"
#include "gui/widgets/fan_curve_editor/curve_point_layout.h"
#include "gui/widgets/line_chart/line_chart.h"

namespace {

TEST(CurvePixels, EveryDegreeAndPercentSurvivesThePlot) {
  // Values of 300 are beyond both scales and are held at the right edge and at the top.
  const FanCurve middle = CurveToPixels({{50, 300}, {128, 300}}, PLOT_WIDTH, PLOT_HEIGHT);
  EXPECT_EQ(middle.temperatures[0], 248u);
  EXPECT_EQ(middle.duties[0], 123u);
  EXPECT_EQ(middle.temperatures[1], uint32_t{PLOT_WIDTH});
  EXPECT_EQ(middle.duties[1], 0u);
  // Each whole value has to come back unchanged, so no two of them may share a pixel on either
  // axis.
  for (uint32_t value = 0; value <= 100; ++value) {
    const FanCurve curve = {{value}, {PercentToDuty(value)}};
    EXPECT_EQ(PixelsToCurve(CurveToPixels(curve, PLOT_WIDTH, PLOT_HEIGHT)), curve) << value;
  }
}

// A moved inner point stays 5 degrees away from an inner neighbour but may meet the first or last
// point: point 2 stops at 35 beside 30, while point 1 can reach 20. Its percent instead takes the
// neighbours along, so raising point 2 to 90 lifts point 3 from 80 to 90, and lowering it to 25
// pulls point 1 down. The last point does not move.
TEST(CurvePointLayout, KeepsTheCurveInOrder) {
  using Values = std::array<uint32_t, FAN_CURVE_POINTS>;
  const auto curveOf = [](const Values& degrees, Values percents) {
    for (uint32_t& value : percents) value = PercentToDuty(value);
    return FanCurve{degrees, percents};
  };
  const struct {
    size_t point;
    int degrees, percent;
    Values temperatures, percents;
  } cases[] = {
      {2, 33, 50, {20, 30, 35, 70, 75}, {20, 30, 50, 80, 100}},
      {2, 90, 90, {20, 30, 65, 70, 75}, {20, 30, 90, 90, 100}},
      {2, 50, 25, {20, 30, 50, 70, 75}, {20, 25, 25, 80, 100}},
      {1, -10, -10, {20, 20, 50, 70, 75}, {20, 20, 50, 80, 100}},
      {1, 48, 150, {20, 45, 50, 70, 75}, {20, 100, 100, 100, 100}},
      {3, 120, 80, {20, 30, 50, 75, 75}, {20, 30, 50, 80, 100}},
      {3, 10, 0, {20, 30, 50, 55, 75}, {20, 20, 20, 20, 100}},
      {4, 90, 90, {20, 30, 50, 70, 75}, {20, 30, 50, 80, 100}},
  };
  for (const auto& c : cases) {
    // Each case starts from a new layout, since a move also changes neighbouring points.
    const auto layout = MakeRef<CCurvePointLayout>();
    layout->SetPositions(CurveToPixels(curveOf({20, 30, 50, 70, 75}, {20, 30, 50, 80, 100}), PLOT_WIDTH, PLOT_HEIGHT));
    layout->MovePoint(c.point, TemperatureToX(c.degrees), PercentToY(c.percent));
    EXPECT_EQ(PixelsToCurve(layout->GetPositions()), curveOf(c.temperatures, c.percents)) << &c - cases;
  }
}

using LineChart = GuiTest;

TEST_F(LineChart, FillsBelowItsSamplesOrDrawsTheProfilesCurve) {
  constexpr uint32_t GROUND = PAGE_COLOR & 0xFFFFFF;
  constexpr ChartParameters SAMPLES = {ChartMode::Samples, 100}, CURVE = {ChartMode::Curve, 100};
  auto* history = Place<CLineChart>(page, 0, 0, 100, 100, {{ATTR_CHART_PARAMETERS, &SAMPLES}});
  // Before any sample the chart already draws along its bottom edge, but not two pixels higher.
  EXPECT_NE(Pixel(50, 99), GROUND);
  EXPECT_EQ(Pixel(50, 97), GROUND);
  // Samples enter at the right, so the ten of 50 end up left of the ten of 500. Value 50 fills the
  // lower half, which puts its edge between y = 45 and 55, and 500 is held at the top. At x = 70
  // no sample has arrived yet.
  for (int i = 0; i < 20; ++i) history->ShiftInSample(i < 10 ? 50 : 500);
  EXPECT_EQ(Pixel(70, 75), GROUND);
  EXPECT_EQ(Pixel(85, 45), GROUND);
  EXPECT_NE(Pixel(85, 55), GROUND);
  EXPECT_NE(Pixel(95, 5), GROUND);

  const FanRecord fan = RecordToPixels(
      {.profile = FanProfile::Manual, .manual = {{20, 40, 60, 70, 75}, {51, 102, 153, 255, 255}}}, 100, 100);
  Place<CLineChart>(page, 200, 0, 100, 100, {{ATTR_CHART_PARAMETERS, &CURVE}, {ATTR_FAN_RECORD, &fan}});
  // This chart starts at x = 200, so the pixel is at 10 within it. In curve mode the area below
  // the line stays empty.
  EXPECT_EQ(Pixel(210, 60), CLineChart::CURVE_COLOR & 0xFFFFFF);
  EXPECT_EQ(Pixel(210, 80), GROUND);
}

TEST_F(LineChart, ItsTimerReportsRefreshesAtTheLastPeriodGivenUntilItIsDestroyed) {
  auto* chart = Place<CLineChart>(page, 0, 0, 100, 100, {});
  int refreshes = 0;
  chart->SetCallback([&](const WidgetEvent& event) { refreshes += event.code == EVENT_REFRESH; });
  // Starts counting anew on each call. The checks allow one refresh more or less, as the period
  // need not begin with the measured span.
  const auto refreshesIn = [&](uint32_t milliseconds) {
    refreshes = 0;
    machine.RunFor(milliseconds);
    return refreshes;
  };
  EXPECT_EQ(refreshesIn(1000), 0);
  chart->StartRefreshTimer(2);
  EXPECT_NEAR(refreshesIn(1000), 5, 1);
  // The period is in tenths of a second, so 5 gives about 4 refreshes in two seconds. Had the
  // earlier timer kept running, about 10 more would be counted.
  chart->StartRefreshTimer(5);
  EXPECT_NEAR(refreshesIn(2000), 4, 1);
  chart->GetElement()->RemoveFromParent();
  EXPECT_EQ(refreshesIn(1000), 0);
}

}  // namespace
