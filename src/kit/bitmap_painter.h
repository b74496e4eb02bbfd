// Draws part of one bitmap into another: straight when pixels map one to one, else through a bilinear filter.
#pragma once

#include "kit/span_painter.h"

namespace kit {

// `toDevice` maps the bitmap's coordinates to the target's.
void PaintBitmap(const DrawTarget& target, const Bitmap& bitmap, const IntRect& source, const Matrix& toDevice,
                 const Paint& paint);

}  // namespace kit
