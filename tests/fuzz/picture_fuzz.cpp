// Any bytes as a picture file of the graphical front end, which is then drawn.
#include <zlib.h>

#include <cstdlib>

#include "kit/canvas.h"
#include "kit/decode/image_decoder.h"
#include "platform/byte_reader.h"
#include "sandbox/lasting_machine.h"

namespace {

// Hardly any mutation of a PNG file would get past its checksums.
sandbox::Bytes WithPngChecksums(sandbox::Bytes file) {
  constexpr size_t SIGNATURE_SIZE = 8, TYPE_SIZE = 4, CHECKSUM_SIZE = 4;
  if (file.empty() || file[0] != 0x89) return file;
  ByteReader reader(file);
  for (reader.Skip(SIGNATURE_SIZE);;) {
    const ByteSpan chunk = reader.ReadBytes(TYPE_SIZE + reader.ReadBigEndian<uint32_t>());
    reader.Skip(CHECKSUM_SIZE);
    if (reader.Failed()) return file;
    const uint32_t checksum = __builtin_bswap32(crc32(0, chunk.data(), chunk.size()));
    std::memcpy(&file[reader.Position() - CHECKSUM_SIZE], &checksum, CHECKSUM_SIZE);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const sandbox::Bytes file = WithPngChecksums({data, data + size});
  sandbox::LastingMachine();
  const kit::Bitmap picture = kit::DecodeImage(file);
  for (const kit::Pixel pixel : picture.Pixels()) {
    if (std::max({kit::RedOf(pixel), kit::GreenOf(pixel), kit::BlueOf(pixel)}) > kit::AlphaOf(pixel)) std::abort();
  }
  kit::Bitmap screen(16, 16);
  kit::Canvas(screen).DrawBitmapRect(picture, {-1, 2, 13, 19});
  return 0;
}
