// How something is drawn. A plain value: `canvas.DrawRect(rect, {.color = 0x55FFFFFF})`.
#pragma once

#include <optional>

#include "kit/color.h"
#include "kit/geometry.h"

namespace kit {

class Typeface;

enum class PaintStyle : uint8_t { Fill, Stroke };
enum class TextAlign : uint8_t { Left, Center, Right };

// The numbers are those of the elements' BlurStyle property.
enum class BlurStyle : uint8_t {
  Normal = 0,  // soft inside and outside the shape
  Solid = 1,   // the sharp shape with a soft outside
  Outer = 2,   // a soft outside, nothing inside
  Inner = 3,   // a soft inside, nothing outside
};

struct Blur {
  float radius = 0;  // how many pixels the softness reaches past the edge; 0 is sharp
  BlurStyle style = BlurStyle::Normal;
};

// Fades from `inner` at the centre to `outer` at the radius and beyond. It needs a positive radius.
struct RadialGradient {
  Point center;
  float radius = 0;
  Color inner = BLACK;
  Color outer = TRANSPARENT;
};

// Bitmaps take only the colour's alpha and the colour matrix; shapes and text take everything else.
struct Paint {
  Color color = BLACK;
  PaintStyle style = PaintStyle::Fill;
  float strokeWidth = 0;   // 0 is a hairline: one pixel wide at any scale
  bool antiAlias = false;  // off, upright edges snap to whole pixels; slanted and curved ones are always smooth
  Blur blur = {};
  std::optional<RadialGradient> gradient = {};  // replaces the colour
  const ColorMatrix* colorMatrix = nullptr;     // borrowed
  Typeface* typeface = nullptr;                 // borrowed; null is the default face
  float textSize = 12;
  TextAlign textAlign = TextAlign::Left;
};

}  // namespace kit
