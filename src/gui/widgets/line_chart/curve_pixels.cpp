#include "gui/widgets/line_chart/curve_pixels.h"

#include <algorithm>

FanCurve CurveToPixels(FanCurve curve, int width, int height) {
  constexpr uint32_t HOTTEST = 100;
  for (uint32_t& temperature : curve.temperatures) {
    temperature = TemperatureToX(static_cast<int>(std::min(temperature, HOTTEST)), width);
  }
  for (uint32_t& duty : curve.duties) {
    duty = PercentToY(static_cast<int>(DutyToPercent(std::min(duty, FULL_DUTY))), height);
  }
  return curve;
}

FanRecord RecordToPixels(FanRecord record, int width, int height) {
  for (FanCurve* curve : {&record.standard, &record.turbo, &record.silent, &record.fullSpeed, &record.manual}) {
    *curve = CurveToPixels(*curve, width, height);
  }
  return record;
}

FanCurve PixelsToCurve(FanCurve pixels) {
  for (uint32_t& x : pixels.temperatures) x = XToTemperature(static_cast<int>(x));
  for (uint32_t& y : pixels.duties) y = PercentToDuty(YToPercent(static_cast<int>(y)));
  return pixels;
}
