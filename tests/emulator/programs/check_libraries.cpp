// Tries each third-party library as it is compiled for firmware, over our runtime and with interrupts arriving.
#include <ft2build.h>
#include FT_FREETYPE_H
#include <lzma.h>
#include <mbedtls/bignum.h>
#include <mbedtls/sha256.h>
#include <png.h>

#include <algorithm>
#include <vector>

#include "engine/support/hex.h"
#include "engine/support/print.h"
#include "gui/files/kit_file.h"
#include "kit/typeface.h"
#include "platform/module_entry.h"

namespace {

using Bytes = std::vector<uint8_t>;
constexpr uint32_t SIDE = 128;

Bytes Pattern() {
  Bytes bytes(SIDE * SIDE * 4);
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i * i / 97);
  return bytes;
}

bool RendersGlyph() {
  kit::SetFileSource(&KitFiles());
  const kit::Typeface* typeface = kit::DefaultTypeface();
  if (!typeface || FT_Set_Pixel_Sizes(typeface->Face(), 0, 40) || FT_Load_Char(typeface->Face(), 'H', FT_LOAD_RENDER)) {
    return false;
  }
  const FT_Bitmap& mask = typeface->Face()->glyph->bitmap;
  const bool sound = mask.rows > 20 && std::count(mask.buffer, mask.buffer + mask.rows * mask.pitch, 0xFF) > 50;
  kit::ReleaseSystemTypefaces();
  return sound;
}

// Nothing on failure, which libpng reaches by longjmp.
Bytes DecodePng(ByteSpan file) {
  png_image image = {.version = PNG_IMAGE_VERSION};
  if (!png_image_begin_read_from_memory(&image, file.data(), file.size())) return {};
  Bytes pixels(PNG_IMAGE_SIZE(image));
  return png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr) ? pixels : Bytes();
}

bool CodesPng() {
  const Bytes pixels = Pattern();
  png_image image = {.version = PNG_IMAGE_VERSION, .width = SIDE, .height = SIDE, .format = PNG_FORMAT_RGBA};
  Bytes file(2 * pixels.size());
  size_t size = file.size();
  return png_image_write_to_memory(&image, file.data(), &size, 0, pixels.data(), 0, nullptr) &&
         DecodePng({file.data(), size}) == pixels && DecodePng({file.data(), size / 2}).empty();
}

Bytes RunToEnd(lzma_stream& stream, const Bytes& input) {
  Bytes output(2 * Pattern().size());
  stream.next_in = input.data();
  stream.avail_in = input.size();
  stream.next_out = output.data();
  stream.avail_out = output.size();
  output.resize(lzma_code(&stream, LZMA_FINISH) == LZMA_STREAM_END ? stream.total_out : 0);
  lzma_end(&stream);
  return output;
}

bool CodesLzma() {
  lzma_options_lzma options;
  lzma_stream encoder{}, decoder{};
  return !lzma_lzma_preset(&options, 1) && lzma_alone_encoder(&encoder, &options) == LZMA_OK &&
         lzma_alone_decoder(&decoder, UINT64_MAX) == LZMA_OK &&
         RunToEnd(decoder, RunToEnd(encoder, Pattern())) == Pattern();
}

bool Hashes() {
  uint8_t digest[32];
  mbedtls_sha256_ret(reinterpret_cast<const uint8_t*>("abc"), 3, digest, 0);
  return BytesToConfigHex(digest) == u"ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";
}

// 2^521 - 1 is prime, so any number to that power is itself again.
bool RaisesToPower() {
  mbedtls_mpi prime, base, power;
  for (mbedtls_mpi* number : {&prime, &base, &power}) mbedtls_mpi_init(number);
  const bool sound = !mbedtls_mpi_set_bit(&prime, 521, 1) && !mbedtls_mpi_sub_int(&prime, &prime, 1) &&
                     !mbedtls_mpi_lset(&base, 12345) && !mbedtls_mpi_exp_mod(&power, &base, &prime, &prime, nullptr) &&
                     mbedtls_mpi_cmp_mpi(&power, &base) == 0;
  for (mbedtls_mpi* number : {&prime, &base, &power}) mbedtls_mpi_free(number);
  return sound;
}

}  // namespace

EFI_STATUS EFIAPI ModuleEntryPoint(EFI_HANDLE, EFI_SYSTEM_TABLE*) {
  DebugPrint("results: FreeType %d, libpng and zlib %d, liblzma %d, digests %d, big numbers %d\n", RendersGlyph(),
             CodesPng(), CodesLzma(), Hashes(), RaisesToPower());
  return EFI_SUCCESS;
}
