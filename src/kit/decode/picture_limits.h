// The size that a picture's header may announce.
#pragma once

#include <cstdint>

namespace kit {

// At most this many, so that the pixels' size in bytes fits 32 bits.
constexpr uint64_t MAX_PICTURE_PIXELS = (1 << 30) - 1;

constexpr bool IsUsablePictureSize(uint32_t width, uint32_t height) {
  return width != 0 && height != 0 && uint64_t{width} * height <= MAX_PICTURE_PIXELS;
}

}  // namespace kit
