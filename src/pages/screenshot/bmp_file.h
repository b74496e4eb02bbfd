// Pictures as 32-bit BMP files.
#pragma once

#include "kit/bitmap.h"
#include "platform/pool.h"

// The whole file; empty when the pool has no room for it.
PoolBuffer EncodeBmpFile(const kit::Bitmap& picture);
