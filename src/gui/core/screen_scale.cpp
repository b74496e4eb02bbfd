#include "gui/core/screen_scale.h"

namespace {

// Pixels per design unit on the screen in use.
struct LayoutScale {
  float x = 1;
  float y = 1;
};

LayoutScale layoutScale;

}  // namespace

void SetLayoutScale(int screenWidth, int screenHeight) {
  layoutScale = {static_cast<float>(screenWidth) / DESIGN_WIDTH, static_cast<float>(screenHeight) / DESIGN_HEIGHT};
}

int ScaleX(int units) { return static_cast<int>(static_cast<float>(units) * layoutScale.x); }
int ScaleY(int units) { return static_cast<int>(static_cast<float>(units) * layoutScale.y); }

float UnitsOfPixelsX(float pixels) { return pixels / layoutScale.x; }
float UnitsOfPixelsY(float pixels) { return pixels / layoutScale.y; }
