#include "pages/screenshot/bmp_file.h"

#include <cstring>

namespace {

constexpr uint32_t HEADERS_SIZE = 54;

struct [[gnu::packed]] BmpHeaders {
  char signature[2] = {'B', 'M'};
  uint32_t fileSize = 0;
  uint32_t reserved = 0;
  uint32_t pixelOffset = HEADERS_SIZE;
  uint32_t infoSize = 40;
  int32_t width = 0;
  int32_t height = 0;  // positive: the bottom row comes first
  uint16_t planes = 1;
  uint16_t bitsPerPixel = 32;
  uint32_t compression = 0;
  uint32_t imageSize = 0;
  uint32_t resolutionAndColorCounts[4] = {};
};
static_assert(sizeof(BmpHeaders) == HEADERS_SIZE);

}  // namespace

PoolBuffer EncodeBmpFile(const kit::Bitmap& picture) {
  const auto imageSize = static_cast<uint32_t>(picture.Pixels().size_bytes());
  const BmpHeaders headers = {.fileSize = HEADERS_SIZE + imageSize,
                              .width = picture.Width(),
                              .height = picture.Height(),
                              .imageSize = imageSize};
  PoolBuffer file = PoolBuffer::Zeroed(headers.fileSize);
  if (!file) return {};
  std::memcpy(file.data(), &headers, sizeof(headers));
  uint8_t* row = file.data() + HEADERS_SIZE;
  for (int y = picture.Height() - 1; y >= 0; --y, row += picture.RowBytes()) {
    std::memcpy(row, picture.Row(y), picture.RowBytes());
  }
  return file;
}
