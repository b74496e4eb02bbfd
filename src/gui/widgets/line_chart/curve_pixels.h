// The charts take fan curves in pixels: a temperature of 0 to 100 degrees becomes x, and a duty y, from the top.
#pragma once

#include "platform/uefi/fan_setup_data.h"

// The fan-curve editor's plot. It keeps these units whatever its size on the screen.
constexpr int PLOT_WIDTH = 495;
constexpr int PLOT_HEIGHT = 246;

// All of these round to the nearest.
constexpr int TemperatureToX(int degrees, int width = PLOT_WIDTH) { return (degrees * width + 50) / 100; }
constexpr int PercentToY(int percent, int height = PLOT_HEIGHT) { return ((100 - percent) * height + 50) / 100; }
constexpr int XToTemperature(int x) { return (x * 200 + PLOT_WIDTH) / (2 * PLOT_WIDTH); }
constexpr int YToPercent(int y) { return ((PLOT_HEIGHT - y) * 200 + PLOT_HEIGHT) / (2 * PLOT_HEIGHT); }

// A point beyond the chart is put on its edge.
FanCurve CurveToPixels(FanCurve curve, int width, int height);
// All five curves.
FanRecord RecordToPixels(FanRecord record, int width = PLOT_WIDTH, int height = PLOT_HEIGHT);
// From the editor's plot.
FanCurve PixelsToCurve(FanCurve pixels);
