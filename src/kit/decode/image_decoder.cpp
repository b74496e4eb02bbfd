/*
 * Picks a decoder by a stream's first bytes and runs it on the stream's contents. The JPEG and BMP
 * paths parse the headers, allocate a bitmap of the announced size and have the core write
 * straight into its pixels. Both then make the result opaque, a step that PNG pictures do not go
 * through here.
 */
#include "kit/decode/image_decoder.h"

#include <algorithm>
#include <array>

#include "kit/decode/bmp.h"
#include "kit/decode/jpeg.h"
#include "kit/pixel_rows.h"

namespace kit {
namespace {

constexpr std::array<uint8_t, 8> PNG_SIGNATURE = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr std::array<uint8_t, 3> JPEG_SIGNATURE = {0xFF, 0xD8, 0xFF};

template <size_t SIZE>
bool StartsWith(Stream& stream, const std::array<uint8_t, SIZE>& signature) {
  std::array<uint8_t, SIZE> start = {};
  const bool matches = stream.Read(start) && start == signature;
  // Rewinds after a mismatch too, so that the next signature and the decoder start at the first
  // byte.
  return stream.Rewind() && matches;
}

// The BMP and JPEG cores leave every alpha at 0.
Bitmap MadeOpaque(Bitmap bitmap) {
  // Treats the whole bitmap as one long row, in place, so its rows must lie without gaps between
  // them.
  CopyRowOpaque(bitmap.Row(0), bitmap.Row(0), bitmap.Width() * bitmap.Height());
  bitmap.SetOpaque(true);
  return bitmap;
}

}  // namespace

Bitmap DecodeJpegToBitmap(ByteSpan file) {
  const std::optional<JpegPicture> picture = ParseJpegHeaders(file);
  // The optional itself is tested, so an interval segment that says 0 is turned down as well.
  if (!picture || !picture->isJfif || picture->restartInterval) return {};
  Bitmap bitmap(static_cast<int>(picture->width), static_cast<int>(picture->height));
  if (bitmap.IsEmpty() || !DecodeJpeg(*picture, bitmap.Row(0))) return {};
  return MadeOpaque(std::move(bitmap));
}

Bitmap DecodeBmpToBitmap(ByteSpan file) {
  const std::optional<BmpPicture> picture = ParseBmp(file);
  if (!picture) return {};
  Bitmap bitmap(static_cast<int>(picture->width), static_cast<int>(picture->height));
  if (bitmap.IsEmpty()) return {};
  DecodeBmp(*picture, bitmap.Row(0));
  return MadeOpaque(std::move(bitmap));
}

ImageDecoder CreateImageDecoder(Stream& stream) {
  if (StartsWith(stream, PNG_SIGNATURE)) return DecodePngToBitmap;
  if (StartsWith(stream, JPEG_SIGNATURE)) return DecodeJpegToBitmap;
  return DecodeBmpToBitmap;
}

Bitmap DecodeStream(Stream& stream) {
  const ImageDecoder decode = CreateImageDecoder(stream);
  return decode(stream.Contents());
}

Bitmap DecodeImage(ByteSpan file) {
  MemoryStream stream(file);
  return DecodeStream(stream);
}

}  // namespace kit
