#include "gui/widgets/fan_curve_editor/curve_plot.h"

#include "engine/support/print.h"
#include "gui/text/font_table.h"

namespace {

// In degrees along one axis, and in percent along the other.
constexpr int SCALE_END = 100;
constexpr int GRID_STEP = 10;
constexpr int LABEL_STEP = 20;
constexpr float LABEL_GAP = 10;
constexpr float CURVE_WIDTH = 2;

}  // namespace

kit::Point CurvePlot::At(uint32_t x, uint32_t y) const {
  return {static_cast<float>(area_.left + static_cast<int>(x) * area_.Width() / PLOT_WIDTH),
          static_cast<float>(area_.top + static_cast<int>(y) * area_.Height() / PLOT_HEIGHT)};
}

void CurvePlot::DrawGrid(kit::Color color) const {
  const kit::Rect area = kit::ToRect(area_);
  for (int value = 0; value <= SCALE_END; value += GRID_STEP) {
    const auto [x, y] = At(TemperatureToX(value), PercentToY(value));
    canvas_.DrawRect({x, area.top, x + 1, area.bottom}, {.color = color});
    canvas_.DrawRect({area.left, y, area.right + 1, y + 1}, {.color = color});
  }
}

void CurvePlot::DrawScales(kit::Color color, int fontSize) const {
  const kit::Rect area = kit::ToRect(area_);
  kit::Paint paint = {.color = color, .antiAlias = true, .typeface = FindGuiTypeface()};
  paint.textSize = static_cast<float>(fontSize);
  const float digitHeight = paint.textSize * 0.7f;
  for (int value = 0; value <= SCALE_END; value += LABEL_STEP) {
    const auto [x, y] = At(TemperatureToX(value), PercentToY(value));
    paint.textAlign = kit::TextAlign::Center;
    canvas_.DrawText(Format(u"%d°C", value), {x, area.bottom + LABEL_GAP + digitHeight}, paint);
    paint.textAlign = kit::TextAlign::Right;
    canvas_.DrawText(Format(u"%d%%", value), {area.left - LABEL_GAP, y + digitHeight / 2}, paint);
  }
}

void CurvePlot::DrawPreset(const FanCurve& curve, kit::Color color) const {
  DrawLine({At(0, PLOT_HEIGHT), At(0, curve.duties.front())}, curve, 0, color);
}

void CurvePlot::DrawManual(const FanCurve& curve, bool fanStop, kit::Color color) const {
  const kit::Point corner = fanStop ? At(curve.temperatures[1], PLOT_HEIGHT) : At(0, curve.duties[1]);
  DrawLine({At(0, PLOT_HEIGHT), corner}, curve, 1, color);
}

void CurvePlot::DrawLine(std::vector<kit::Point> start, const FanCurve& curve, size_t firstPoint,
                         kit::Color color) const {
  std::vector<kit::Point> line = std::move(start);
  for (size_t i = firstPoint; i < FAN_CURVE_POINTS; ++i) line.push_back(At(curve.temperatures[i], curve.duties[i]));
  line.push_back(At(PLOT_WIDTH, curve.duties.back()));
  canvas_.DrawPolyline(line, {.color = color, .strokeWidth = CURVE_WIDTH, .antiAlias = true});
}
