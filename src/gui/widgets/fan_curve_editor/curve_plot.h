// The drawing of the fan-curve editor. Curves come in the plot's own units, and are stretched over its area.
#pragma once

#include "gui/widgets/line_chart/curve_pixels.h"
#include "kit/canvas.h"

class CurvePlot {
 public:
  CurvePlot(kit::Canvas& canvas, const kit::IntRect& area) : canvas_(canvas), area_(area) {}

  void DrawGrid(kit::Color color) const;
  // Left of the area and below it.
  void DrawScales(kit::Color color, int fontSize) const;
  void DrawPreset(const FanCurve& curve, kit::Color color) const;
  // Up to its first movable point the fan holds that point's duty, or stands still.
  void DrawManual(const FanCurve& curve, bool fanStop, kit::Color color) const;

 private:
  kit::Point At(uint32_t x, uint32_t y) const;
  void DrawLine(std::vector<kit::Point> start, const FanCurve& curve, size_t firstPoint, kit::Color color) const;

  kit::Canvas& canvas_;
  kit::IntRect area_;
};
