// Pages and widgets are designed for 1024 x 768. The layout scale maps design units onto the screen in use; setup sets
// it for its screen before it builds any page.
#pragma once

constexpr int DESIGN_WIDTH = 1024;
constexpr int DESIGN_HEIGHT = 768;

void SetLayoutScale(int screenWidth, int screenHeight);

// Design units to pixels, truncated.
int ScaleX(int units);
int ScaleY(int units);
// Pixels to design units, not rounded.
float UnitsOfPixelsX(float pixels);
float UnitsOfPixelsY(float pixels);
