// Where the front end gets its pictures. Each is decoded once and kept for the rest of the run: callers borrow the
// bitmaps, and may ask again at every state change.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "gui/images/image_cache.h"
#include "kit/bitmap.h"
#include "platform/uefi/image_resource.h"

// A load that fails returns the placeholder, which is null on a machine without one, and is tried again next time.
class CImageLoader {
 public:
  CImageLoader();

  // A "file://" name.
  const kit::Bitmap* LoadImageByPath(std::string_view path);
  // With an id of 0 the GUID names a firmware-volume file instead of an image set.
  const kit::Bitmap* LoadResourceImage(const EFI_GUID& guid, uint16_t id);
  // Copies rows of 32-bit pixels, or stores a transparent picture when there are too few. Storing under a key again
  // replaces the picture inside the same bitmap, so that an element still showing it is left with nothing dangling.
  const kit::Bitmap* StorePixelImage(std::span<const uint8_t> pixels, int width, int height, const EFI_GUID& key);

 private:
  const kit::Bitmap* Placeholder() const { return placeholder_.IsEmpty() ? nullptr : &placeholder_; }
  const kit::Bitmap* Keep(ImageCache& cache, ImageCache::Key key, kit::Bitmap bitmap) const;

  kit::Bitmap placeholder_;
  ImageCache byPath_;
  ImageCache byId_;
  ImageCache byGuid_;
};

CImageLoader& GetImageLoader();

// The uncached steps. They give an empty bitmap on failure.
kit::Bitmap DecodeImageFile(std::string_view path);
kit::Bitmap DecodeFvImage(const EFI_GUID& file);
kit::Bitmap DecodeResourceImage(const EFI_GUID& imageSet, uint16_t id);
