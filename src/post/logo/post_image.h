// Decodes, scales and draws the BMP and JPEG pictures of the power-on screen.
#pragma once

#include <cstdint>
#include <span>

#include "platform/uefi/base.h"
#include "post/logo/post_graphics.h"

enum class ModeChange : bool { Forbidden, Allowed };

struct DrawnImage {
  EFI_STATUS status;
  PixelSize size;  // As decoded, before any scaling.
};

// A picture that no allowed mode can hold is left out, which is no failure.
DrawnImage DrawPostImage(std::span<const uint8_t> data, uint32_t placement, int64_t x, int64_t y,
                         ModeChange modeChange);
// The same for the raw section of a firmware-volume file. EFI_NOT_FOUND when there is none.
DrawnImage DrawPostImageFile(const EFI_GUID& file, uint32_t placement, int64_t x, int64_t y, ModeChange modeChange);

// The largest size with the picture's shape that fits the logo box of this screen. No side of `picture` may be 0.
PixelSize FitIntoLogoBox(PixelSize picture, PixelSize screen);

void ScaleBitmapBilinear(const EFI_GRAPHICS_OUTPUT_BLT_PIXEL* source, PixelSize sourceSize,
                         EFI_GRAPHICS_OUTPUT_BLT_PIXEL* destination, PixelSize destinationSize);
