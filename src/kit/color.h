// Colours as callers write them, and pixels as bitmaps store them.
#pragma once

#include <array>
#include <cstdint>

namespace kit {

// 0xAARRGGBB with straight alpha.
using Color = uint32_t;
// 0xAARRGGBB with the colour premultiplied by alpha. In memory it is blue, green, red, alpha, as a BLT pixel is.
using Pixel = uint32_t;

constexpr Color TRANSPARENT = 0;
constexpr Color BLACK = 0xFF000000;
constexpr Color WHITE = 0xFFFFFFFF;

// Four rows (red, green, blue, alpha) of five: the factors of red, green, blue and alpha, and an offset in 0..255.
using ColorMatrix = std::array<float, 20>;

constexpr uint8_t AlphaOf(uint32_t argb) { return static_cast<uint8_t>(argb >> 24); }
constexpr uint8_t RedOf(uint32_t argb) { return static_cast<uint8_t>(argb >> 16); }
constexpr uint8_t GreenOf(uint32_t argb) { return static_cast<uint8_t>(argb >> 8); }
constexpr uint8_t BlueOf(uint32_t argb) { return static_cast<uint8_t>(argb); }

constexpr uint32_t Argb(uint32_t alpha, uint32_t red, uint32_t green, uint32_t blue) {
  return alpha << 24 | red << 16 | green << 8 | blue;
}

constexpr Color WithAlpha(Color color, uint8_t alpha) { return (color & 0x00FFFFFF) | uint32_t{alpha} << 24; }

constexpr Pixel Premultiply(Color color) {
  const uint32_t alpha = AlphaOf(color);
  const auto scale = [alpha](uint32_t channel) { return (channel * alpha + 127) / 255; };
  return Argb(alpha, scale(RedOf(color)), scale(GreenOf(color)), scale(BlueOf(color)));
}

}  // namespace kit
