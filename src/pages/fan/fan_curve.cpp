/*
 * Tidies a manual curve's temperatures in two passes, raising points from the left, then lowering
 * them from the right.
 */
#include "pages/fan/fan_curve.h"

#include <algorithm>

void NormalizeManualTemps(std::array<uint32_t, FAN_CURVE_POINTS>& temperatures, uint8_t first) {
  constexpr uint32_t SPACING = 5;
  temperatures[0] = first;
  for (uint32_t i = 1; i < FAN_CURVE_POINTS; ++i)
    temperatures[i] = std::max(temperatures[i], first + SPACING * (i - 1));
  // Each limit rests on the next point, so capping runs backwards: four points at 80 become 65,
  // 70, 75 and 75.
  temperatures[4] = std::min(temperatures[4], MAX_MANUAL_TEMPERATURE);
  temperatures[3] = std::min(temperatures[3], temperatures[4]);
  temperatures[2] = std::min(temperatures[2], temperatures[3] - SPACING);
  temperatures[1] = std::min(temperatures[1], temperatures[2] - SPACING);
}
