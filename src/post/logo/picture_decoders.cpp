#include "post/logo/picture_decoders.h"

#include "kit/decode/bmp.h"
#include "kit/decode/jpeg.h"

namespace {

EFI_STATUS PrepareBuffer(BltPicture& picture, uint32_t width, uint32_t height) {
  picture.width = width;
  picture.height = height;
  picture.neededSize = size_t{width} * height * sizeof(uint32_t);
  if (picture.buffer) return picture.buffer.size() < picture.neededSize ? EFI_BUFFER_TOO_SMALL : EFI_SUCCESS;
  picture.buffer = PoolBuffer::Zeroed(picture.neededSize);
  return picture.buffer ? EFI_SUCCESS : EFI_OUT_OF_RESOURCES;
}

uint32_t* PixelsOf(BltPicture& picture) { return reinterpret_cast<uint32_t*>(picture.buffer.data()); }

}  // namespace

EFI_STATUS ConvertBmpToBlt(ByteSpan data, BltPicture& picture) {
  const std::optional<kit::BmpPicture> bmp = kit::ParseBmp(data);
  if (!bmp) return EFI_UNSUPPORTED;
  if (const EFI_STATUS status = PrepareBuffer(picture, bmp->width, bmp->height); IsError(status)) return status;
  kit::DecodeBmp(*bmp, PixelsOf(picture));
  return EFI_SUCCESS;
}

EFI_STATUS ConvertJpegToBlt(ByteSpan data, BltPicture& picture) {
  const std::optional<kit::JpegPicture> jpeg = kit::ParseJpegHeaders(data);
  if (!jpeg) return EFI_UNSUPPORTED;
  if (const EFI_STATUS status = PrepareBuffer(picture, jpeg->width, jpeg->height); IsError(status)) return status;
  return kit::DecodeJpeg(*jpeg, PixelsOf(picture)) ? EFI_SUCCESS : EFI_UNSUPPORTED;
}
