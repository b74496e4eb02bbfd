// Turns the power-on screen's BMP and JPEG pictures into BLT pixels.
#pragma once

#include <cstdint>
#include <span>

#include "platform/pool.h"
#include "platform/uefi/base.h"

struct BltPicture {
  PoolBuffer buffer;      // rows of `width` BLT pixels, top row first, without padding
  size_t neededSize = 0;  // width * height * 4
  uint32_t width = 0;
  uint32_t height = 0;
};

// An empty `picture.buffer` is allocated (or EFI_OUT_OF_RESOURCES). One that the caller brings is used if it is large
// enough, else the answer is EFI_BUFFER_TOO_SMALL with `neededSize` set. A picture that is damaged, cut short or of a
// kind we cannot decode gives EFI_UNSUPPORTED.
EFI_STATUS ConvertBmpToBlt(std::span<const uint8_t> data, BltPicture& picture);
EFI_STATUS ConvertJpegToBlt(std::span<const uint8_t> data, BltPicture& picture);
