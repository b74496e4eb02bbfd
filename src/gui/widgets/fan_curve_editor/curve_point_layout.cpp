#include "gui/widgets/fan_curve_editor/curve_point_layout.h"

#include <algorithm>

#include "gui/core/element.h"

namespace {

constexpr int POINT_WIDTH = 21;
constexpr int DEGREES_APART = 5;

// Their handles would touch, or have passed each other.
bool AreCrowded(int leftX, int rightX) { return XToTemperature(rightX) <= XToTemperature(leftX + POINT_WIDTH); }

int ShiftedX(int x, int degrees) { return TemperatureToX(std::max(XToTemperature(x) + degrees, 0)); }

}  // namespace

FanCurve CCurvePointLayout::GetPositions() const {
  FanCurve positions;
  std::ranges::copy(x_, positions.temperatures.begin());
  std::ranges::copy(y_, positions.duties.begin());
  return positions;
}

void CCurvePointLayout::SetPositions(const FanCurve& positions) {
  std::ranges::copy(positions.temperatures, x_.begin());
  std::ranges::copy(positions.duties, y_.begin());
}

void CCurvePointLayout::MovePoint(size_t index, int x, int y) {
  if (!enabled_ || index < FIRST_MOVABLE || index > LAST_MOVABLE) return;
  x_[index] = x;
  y_[index] = y;
  ApplyTemperatureRule(index);
  ApplyDutyRule(index);
}

void CCurvePointLayout::ApplyTemperatureRule(size_t index) {
  int& x = x_[index];
  const int left = x_[index - 1];
  const int right = x_[index + 1];
  if (index == FIRST_MOVABLE ? x < left : AreCrowded(left, x)) {
    x = ShiftedX(left, index == FIRST_MOVABLE ? 0 : DEGREES_APART);
  } else if (index == LAST_MOVABLE ? x > right : AreCrowded(x, right)) {
    x = ShiftedX(right, index == LAST_MOVABLE ? 0 : -DEGREES_APART);
  }
}

// A larger y is a lower duty.
void CCurvePointLayout::ApplyDutyRule(size_t index) {
  const int y = std::max(std::min(y_[index], y_.front()), y_.back());
  for (size_t i = FIRST_MOVABLE; i <= LAST_MOVABLE; ++i) {
    y_[i] = i < index ? std::max(y_[i], y) : i > index ? std::min(y_[i], y) : y;
  }
}

void CCurvePointLayout::Relayout(CElement& container) {
  size_t index = FIRST_MOVABLE;
  for (CElement* handle : container.Children()) {
    if (index > LAST_MOVABLE) break;
    handle->SetPosition(x_[index] * container.GetWidth() / PLOT_WIDTH - handle->GetWidth() / 2,
                        y_[index] * container.GetHeight() / PLOT_HEIGHT - handle->GetHeight() / 2);
    ++index;
  }
}
