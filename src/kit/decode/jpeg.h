// Decodes the scan of a baseline JPEG picture.
#pragma once

#include "kit/decode/jpeg_headers.h"

namespace kit {

// Writes width * height pixels of 0x00RRGGBB, top row first. False when the scan is damaged or ends early.
bool DecodeJpeg(const JpegPicture& picture, uint32_t* pixels);

// The inverse transform of eight values, `distance` apart, in place.
void JpegIdct8(int16_t* values, int distance);

// The chroma values are centred on 0.
uint32_t JpegYCbCrToRgb(int y, int cb, int cr);

}  // namespace kit
