// Pixels on the power-on screen: finding the display, placing a picture or another driver's text, filling, and keeping
// the bounding box of the logo.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "platform/uefi/graphics_output.h"
#include "post/post_session.h"

// The display attributes of the OEM badging protocol. x and y are distances from the edges that a code names; any
// other value places the picture at (x, y).
enum Placement : uint32_t {
  PLACE_LEFT_TOP = 0,
  PLACE_CENTER_TOP = 1,
  PLACE_RIGHT_TOP = 2,
  PLACE_CENTER_RIGHT = 3,
  PLACE_RIGHT_BOTTOM = 4,
  PLACE_CENTER_BOTTOM = 5,
  PLACE_LEFT_BOTTOM = 6,
  PLACE_CENTER_LEFT = 7,
  PLACE_CENTER = 8,
  PLACE_CUSTOM = 9,
};

struct PixelRect {
  size_t x = 0;
  size_t y = 0;
  size_t width = 0;
  size_t height = 0;
  bool operator==(const PixelRect&) const = default;
};

inline constexpr EFI_GRAPHICS_OUTPUT_BLT_PIXEL BLACK_PIXEL = {0, 0, 0, 0};

// Operating systems expect a boot logo within 40 % of the screen's sides, centred 38.2 % down from the top.
constexpr size_t LogoBoxSide(size_t screenSide) { return screenSide * 4 / 10; }
constexpr size_t LogoCenterRow(size_t screenHeight) { return screenHeight * 382 / 1000; }

// The console splitter's graphics output has none, and draws on nothing until a display is behind it.
bool HasDevicePath(EFI_HANDLE handle);
// Finds the session's graphics output again: a display driver may have been reconnected.
void RelocateGraphicsOutput();

// Nothing without a graphics output.
std::optional<PixelSize> GetGraphicsResolution();

// Draws what of the picture lies on the screen.
void DrawBltImage(const EFI_GRAPHICS_OUTPUT_BLT_PIXEL* pixels, uint32_t placement, size_t width, size_t height,
                  int64_t x, int64_t y, size_t rowLength);
// Only on the graphical logo screen.
void FillGraphicsRect(const PixelRect& rect, EFI_GRAPHICS_OUTPUT_BLT_PIXEL color);
void ClearGraphicsScreen();

// Text drawn by another driver; only on the graphical logo screen.
EFI_STATUS EFIAPI DrawGraphicsText(const char16_t* text, uint64_t x, uint64_t y, uint32_t placement,
                                   EFI_GRAPHICS_OUTPUT_BLT_PIXEL foreground, EFI_GRAPHICS_OUTPUT_BLT_PIXEL background);

// While one exists, every picture drawn counts as the logo: the first replaces LogoBounds, later ones widen it.
class LogoDrawScope {
 public:
  LogoDrawScope();
  ~LogoDrawScope();
  LogoDrawScope(const LogoDrawScope&) = delete;
  LogoDrawScope& operator=(const LogoDrawScope&) = delete;
};

bool LogoDrawActive();
PixelRect LogoBounds();
void AddToLogoBounds(const PixelRect& rect);
