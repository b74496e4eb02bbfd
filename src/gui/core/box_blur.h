// The blur behind elements that ask for one.
#pragma once

#include "kit/bitmap.h"

// Averages each pixel with the 21 x 21 around it, in place, and leaves it opaque. The edges repeat outwards.
void BoxBlur(kit::Bitmap& bitmap);
