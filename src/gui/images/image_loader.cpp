#include "gui/images/image_loader.h"

#include <cstring>
#include <optional>

#include "gui/files/kit_file.h"
#include "kit/decode/image_decoder.h"
#include "platform/firmware.h"
#include "platform/fv_file.h"

namespace {

constexpr std::string_view PLACEHOLDER_PATH = "file://invalid.png";

// These ids name the frames of two strips.
constexpr uint16_t FIRST_STRIP_ID = 2385;
constexpr uint16_t STRIP_COUNT = 2;
constexpr uint16_t FRAMES_PER_STRIP = 30;

std::optional<UINTN> FrameOf(uint16_t id) {
  if (id < FIRST_STRIP_ID || id >= FIRST_STRIP_ID + STRIP_COUNT * FRAMES_PER_STRIP) return std::nullopt;
  return (id - FIRST_STRIP_ID) % FRAMES_PER_STRIP;
}

}  // namespace

kit::Bitmap DecodeImageFile(std::string_view path) {
  const std::unique_ptr<KitFile> file = FileOpen(path, KIT_FILE_READ);
  return file ? kit::DecodeStream(*file) : kit::Bitmap();
}

kit::Bitmap DecodeFvImage(const EFI_GUID& file) {
  PoolBuffer data;
  return IsError(ReadFvFileSection(file, data)) ? kit::Bitmap() : kit::DecodeImage(data);
}

kit::Bitmap DecodeResourceImage(const EFI_GUID& imageSet, uint16_t id) {
  auto* resources = LocateProtocol<ImageResourceProtocol>();
  if (resources == nullptr) return {};
  const void* data = nullptr;
  UINTN size = 0;
  const std::optional<UINTN> frame = FrameOf(id);
  const EFI_STATUS status = frame ? resources->GetFrame(&imageSet, id, IMAGE_STRIP_FORMAT, *frame, &data, &size)
                                  : resources->GetImage(&imageSet, id, &data, &size);
  if (status != EFI_SUCCESS || data == nullptr) return {};
  return kit::DecodeImage({static_cast<const uint8_t*>(data), size});
}

CImageLoader::CImageLoader() : placeholder_(DecodeImageFile(PLACEHOLDER_PATH)) {}

const kit::Bitmap* CImageLoader::Keep(ImageCache& cache, ImageCache::Key key, kit::Bitmap bitmap) const {
  return bitmap.IsEmpty() ? Placeholder() : cache.Store(key, std::move(bitmap));
}

const kit::Bitmap* CImageLoader::LoadImageByPath(std::string_view path) {
  if (const kit::Bitmap* cached = byPath_.Find(BytesIn(path))) return cached;
  return Keep(byPath_, BytesIn(path), DecodeImageFile(path));
}

const kit::Bitmap* CImageLoader::LoadResourceImage(const EFI_GUID& guid, uint16_t id) {
  // The front end opens one image set only, so the id alone is the key.
  ImageCache& cache = id != 0 ? byId_ : byGuid_;
  const ByteSpan key = id != 0 ? BytesOf(id) : BytesOf(guid);
  if (const kit::Bitmap* cached = cache.Find(key)) return cached;
  return Keep(cache, key, id != 0 ? DecodeResourceImage(guid, id) : DecodeFvImage(guid));
}

const kit::Bitmap* CImageLoader::StorePixelImage(ByteSpan pixels, int width, int height, const EFI_GUID& key) {
  if (pixels.empty()) return Placeholder();
  kit::Bitmap bitmap(width, height);
  const size_t needed = bitmap.Pixels().size_bytes();
  if (!bitmap.IsEmpty() && pixels.size() >= needed) std::memcpy(bitmap.Row(0), pixels.data(), needed);
  return Keep(byGuid_, BytesOf(key), std::move(bitmap));
}

CImageLoader& GetImageLoader() {
  static CImageLoader& loader = *new CImageLoader;
  return loader;
}
