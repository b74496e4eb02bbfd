// A hash table that owns bitmaps under keys of any bytes. A bitmap keeps its address while the table lives.
#pragma once

#include "kit/bitmap.h"
#include "platform/bytes.h"

class ImageCache {
 public:
  using Key = ByteSpan;

  ImageCache() = default;
  ~ImageCache();
  ImageCache(const ImageCache&) = delete;
  ImageCache& operator=(const ImageCache&) = delete;

  kit::Bitmap* Find(Key key);
  // Replaces what the key already holds.
  kit::Bitmap* Store(Key key, kit::Bitmap bitmap);

 private:
  struct Entry;
  Entry* entries_ = nullptr;
};
