// The five points of a manual fan curve, the rules for moving them, and the placing of their handles. The first and the
// last point are fixed, and bound the three between them.
#pragma once

#include <array>

#include "gui/core/layout.h"
#include "gui/widgets/line_chart/curve_pixels.h"

class CCurvePointLayout final : public CLayout {
 public:
  static constexpr size_t FIRST_MOVABLE = 1;
  static constexpr size_t LAST_MOVABLE = FAN_CURVE_POINTS - 2;

  // In the units of the plot, as x for the temperatures and y for the duties.
  FanCurve GetPositions() const;
  void SetPositions(const FanCurve& positions);

  // A disabled layout moves no point.
  void SetEnabled(bool enabled) { enabled_ = enabled; }
  // As near to that place as the point can go. It keeps clear of its neighbours' temperatures, and pushes their duties
  // along, so that the duty never falls as the temperature rises.
  void MovePoint(size_t index, int x, int y);

  // The container stands for the whole plot. Its children, in order, are centred on the movable points.
  void Relayout(CElement& container) override;

 private:
  void ApplyTemperatureRule(size_t index);
  void ApplyDutyRule(size_t index);

  std::array<int, FAN_CURVE_POINTS> x_ = {};
  std::array<int, FAN_CURVE_POINTS> y_ = {};
  bool enabled_ = true;
};
