// Decodes PNG, JPEG and BMP pictures, told apart by their leading bytes. Pictures can come from any attached disk,
// so nothing in them is trusted. Every failure gives an empty bitmap.
#pragma once

#include <cstdint>
#include <span>

#include "kit/bitmap.h"
#include "kit/stream.h"

namespace kit {

using ImageDecoder = Bitmap (*)(std::span<const uint8_t> file);

Bitmap DecodePngToBitmap(std::span<const uint8_t> file);
// Takes JFIF files without restart intervals only.
Bitmap DecodeJpegToBitmap(std::span<const uint8_t> file);
Bitmap DecodeBmpToBitmap(std::span<const uint8_t> file);

// Whatever is neither PNG nor JPEG goes to the BMP decoder. Leaves the stream rewound.
ImageDecoder CreateImageDecoder(Stream& stream);

Bitmap DecodeStream(Stream& stream);
Bitmap DecodeImage(std::span<const uint8_t> file);

}  // namespace kit
