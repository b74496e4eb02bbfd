// Pages and widgets are designed for 1024 x 768. These factors map design units onto the screen in use.
#pragma once

constexpr int DESIGN_WIDTH = 1024;
constexpr int DESIGN_HEIGHT = 768;

inline float LayoutScaleX = 1;
inline float LayoutScaleY = 1;

inline void SetLayoutScale(int screenWidth, int screenHeight) {
  LayoutScaleX = static_cast<float>(screenWidth) / DESIGN_WIDTH;
  LayoutScaleY = static_cast<float>(screenHeight) / DESIGN_HEIGHT;
}

// Design units to pixels, truncated.
inline int ScaleX(int units) { return static_cast<int>(static_cast<float>(units) * LayoutScaleX); }
inline int ScaleY(int units) { return static_cast<int>(static_cast<float>(units) * LayoutScaleY); }
