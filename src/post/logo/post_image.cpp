#include "post/logo/post_image.h"

#include <algorithm>

#include "platform/fv_file.h"
#include "platform/pool.h"
#include "post/logo/picture_decoders.h"
#include "post/logo/video_mode.h"
#include "post/post_session.h"

namespace {

using Pixel = EFI_GRAPHICS_OUTPUT_BLT_PIXEL;

// Source positions are in 8.8 fixed point.
constexpr int ONE = 256;

EFI_STATUS Decode(std::span<const uint8_t> data, BltPicture& picture) {
  const auto startsWith = [&](uint8_t first, uint8_t second) {
    return data.size() >= 2 && data[0] == first && data[1] == second;
  };
  if (startsWith('B', 'M')) return ConvertBmpToBlt(data, picture);
  if (startsWith(0xFF, 0xD8)) return ConvertJpegToBlt(data, picture);
  return EFI_UNSUPPORTED;
}

Pixel* PixelsOf(PoolBuffer& buffer) { return reinterpret_cast<Pixel*>(buffer.data()); }

bool Exceeds(PixelSize picture, PixelSize screen) {
  return picture.width > screen.width || picture.height > screen.height;
}

// Leaves the picture as it is when memory is short.
void ScaleIntoLogoBox(BltPicture& picture, PixelSize screen) {
  const PixelSize size = FitIntoLogoBox({picture.width, picture.height}, screen);
  PoolBuffer scaled = PoolBuffer::Zeroed(size.width * size.height * sizeof(Pixel));
  if (!scaled) return;
  ScaleBitmapBilinear(PixelsOf(picture.buffer), {picture.width, picture.height}, PixelsOf(scaled), size);
  picture.buffer = std::move(scaled);
  picture.width = size.width;
  picture.height = size.height;
}

}  // namespace

PixelSize FitIntoLogoBox(PixelSize picture, PixelSize screen) {
  PixelSize size{LogoBoxSide(screen.width), LogoBoxSide(screen.height)};
  if (size.height * picture.width < size.width * picture.height) {
    size.width = LogoBoxSide(picture.width * screen.height) / picture.height;
  } else {
    size.height = LogoBoxSide(picture.height * screen.width) / picture.width;
  }
  return {std::max<size_t>(size.width, 1), std::max<size_t>(size.height, 1)};
}

void ScaleBitmapBilinear(const Pixel* source, PixelSize sourceSize, Pixel* destination, PixelSize destinationSize) {
  if (sourceSize.width * sourceSize.height == 0 || destinationSize.width * destinationSize.height == 0) return;
  const size_t stepX = sourceSize.width * ONE / destinationSize.width;
  const size_t stepY = sourceSize.height * ONE / destinationSize.height;

  for (size_t row = 0; row < destinationSize.height; ++row) {
    const size_t sourceRow = row * stepY / ONE;
    const int fractionY = row * stepY % ONE;
    const Pixel* upper = source + sourceRow * sourceSize.width;
    const Pixel* lower = sourceRow + 1 < sourceSize.height ? upper + sourceSize.width : upper;
    for (size_t column = 0; column < destinationSize.width; ++column, ++destination) {
      const size_t left = column * stepX / ONE;
      const size_t right = std::min(left + 1, sourceSize.width - 1);
      const int fractionX = column * stepX % ONE;
      for (const auto channel : {&Pixel::Blue, &Pixel::Green, &Pixel::Red}) {
        const int top = upper[left].*channel * ONE + (upper[right].*channel - upper[left].*channel) * fractionX;
        const int bottom = lower[left].*channel * ONE + (lower[right].*channel - lower[left].*channel) * fractionX;
        destination->*channel = (top * ONE + (bottom - top) * fractionY) / (ONE * ONE);
      }
    }
  }
}

DrawnImage DrawPostImage(std::span<const uint8_t> data, uint32_t placement, int64_t x, int64_t y,
                         ModeChange modeChange) {
  RelocateGraphicsOutput();
  auto screen = GetGraphicsResolution();
  if (!screen) return {EFI_UNSUPPORTED, {}};

  BltPicture picture;
  if (const EFI_STATUS status = Decode(data, picture); IsError(status)) return {status, {}};
  const PixelSize size{picture.width, picture.height};
  if (size.width == 0 || size.height == 0) return {EFI_UNSUPPORTED, {}};

  if (modeChange == ModeChange::Allowed && !CurrentPost().logo.scaleMode && Exceeds(size, *screen)) {
    SetClosestGraphicsMode(size.width, size.height);
    screen = GetGraphicsResolution().value_or(*screen);
  }
  CurrentPost().logo.savedVideo.width = screen->width;
  CurrentPost().logo.savedVideo.height = screen->height;

  if (LogoDrawActive() && CurrentPost().logo.scaleMode) {
    ScaleIntoLogoBox(picture, *screen);
    if (placement == PLACE_CENTER_TOP) y = static_cast<int64_t>(LogoCenterRow(screen->height) - picture.height / 2);
  } else if (Exceeds(size, *screen)) {
    return {EFI_SUCCESS, size};
  }
  DrawBltImage(PixelsOf(picture.buffer), placement, picture.width, picture.height, x, y, picture.width);
  return {EFI_SUCCESS, size};
}

DrawnImage DrawPostImageFile(const EFI_GUID& file, uint32_t placement, int64_t x, int64_t y, ModeChange modeChange) {
  PoolBuffer data;
  if (const EFI_STATUS status = ReadFvFileSection(file, data); IsError(status)) return {status, {}};
  return DrawPostImage(data, placement, x, y, modeChange);
}
