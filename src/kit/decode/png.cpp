#include <emmintrin.h>
#include <png.h>

#include <bit>

#include "kit/decode/image_decoder.h"
#include "platform/byte_reader.h"

namespace kit {
namespace {

// A small file can inflate to a huge picture; none that fits a screen comes near this.
constexpr uint32_t MAX_PNG_SIDE = 4096;

// libpng reports errors by a long jump, so nothing with a destructor may live in the functions that it leaves.
class PngReader {
 public:
  explicit PngReader(ByteSpan file)
      : bytes_(file),
        png_(png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, OnError, OnWarning)),
        info_(png_create_info_struct(png_)) {}
  ~PngReader() { png_destroy_read_struct(&png_, &info_, nullptr); }
  PngReader(const PngReader&) = delete;
  PngReader& operator=(const PngReader&) = delete;

  // Also asks for rows of red, green, blue and alpha bytes, whatever the file holds.
  bool ReadHeader() {
    if (info_ == nullptr) return false;
    if (setjmp(png_jmpbuf(png_)) != 0) return false;
    png_set_read_fn(png_, &bytes_, OnRead);
    png_set_user_limits(png_, MAX_PNG_SIDE, MAX_PNG_SIDE);
    png_set_keep_unknown_chunks(png_, PNG_HANDLE_CHUNK_NEVER, nullptr, ALL_CHUNKS_BUT_PIXELS);
    // Each chunk's CRC already guards the compressed bytes, so the inflated ones need no checksum of their own.
    png_set_option(png_, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
    png_read_info(png_, info_);
    png_set_expand(png_);
    png_set_strip_16(png_);
    png_set_gray_to_rgb(png_);
    png_set_add_alpha(png_, 0xFF, PNG_FILLER_AFTER);
    passes_ = png_set_interlace_handling(png_);
    png_read_update_info(png_, info_);
    return png_get_rowbytes(png_, info_) == Width() * sizeof(Pixel);
  }

  int Width() const { return static_cast<int>(png_get_image_width(png_, info_)); }
  int Height() const { return static_cast<int>(png_get_image_height(png_, info_)); }

  bool ReadRows(Bitmap& bitmap) {
    if (setjmp(png_jmpbuf(png_)) != 0) return false;
    for (int pass = 0; pass < passes_; ++pass) {
      for (int y = 0; y < bitmap.Height(); ++y) png_read_row(png_, reinterpret_cast<png_bytep>(bitmap.Row(y)), nullptr);
    }
    return true;
  }

 private:
  static constexpr int ALL_CHUNKS_BUT_PIXELS = -1;

  static void OnError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
  static void OnWarning(png_structp, png_const_charp) {}

  static void OnRead(png_structp png, png_bytep buffer, size_t size) {
    ByteReader& reader = *static_cast<ByteReader*>(png_get_io_ptr(png));
    std::ranges::copy(reader.ReadBytes(size), buffer);
    if (reader.Failed()) png_error(png, "cut short");
  }

  ByteReader bytes_;
  png_structp png_;
  png_infop info_;
  int passes_ = 1;
};

// Alpha, blue, green and red from the top byte down become alpha, red, green and blue, premultiplied.
Pixel ToPixel(uint32_t rgba, bool& opaque) {
  const Color color = std::rotr(__builtin_bswap32(rgba), 8);
  if (AlphaOf(color) == 255) return color;
  opaque = false;
  return AlphaOf(color) == 0 ? 0 : Premultiply(color);
}

// Red and blue change places here rather than in libpng, so that each pixel is visited once; four at a time where all
// four are opaque or all four clear, as most are.
void ToPremultipliedPixels(Bitmap& bitmap) {
  constexpr size_t GROUP = sizeof(__m128i) / sizeof(Pixel);
  const __m128i alpha = _mm_set1_epi32(static_cast<int>(0xFF000000)), green = _mm_set1_epi32(0x0000FF00);
  const __m128i low = _mm_set1_epi32(0xFF);
  const std::span<Pixel> pixels = bitmap.Pixels();
  bool opaque = true;
  size_t at = 0;
  for (; at + GROUP <= pixels.size(); at += GROUP) {
    auto* group = reinterpret_cast<__m128i*>(&pixels[at]);
    const __m128i rgba = _mm_loadu_si128(group);
    const __m128i alphas = _mm_and_si128(rgba, alpha);
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(alphas, _mm_setzero_si128())) == 0xFFFF) {
      _mm_storeu_si128(group, _mm_setzero_si128());
      opaque = false;
      continue;
    }
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(alphas, alpha)) == 0xFFFF) {
      const __m128i red = _mm_slli_epi32(_mm_and_si128(rgba, low), 16);
      const __m128i blue = _mm_and_si128(_mm_srli_epi32(rgba, 16), low);
      _mm_storeu_si128(group, _mm_or_si128(_mm_or_si128(_mm_and_si128(rgba, _mm_or_si128(alpha, green)), red), blue));
      continue;
    }
    for (size_t i = at; i < at + GROUP; ++i) pixels[i] = ToPixel(pixels[i], opaque);
  }
  for (; at < pixels.size(); ++at) pixels[at] = ToPixel(pixels[at], opaque);
  bitmap.SetOpaque(opaque);
}

}  // namespace

Bitmap DecodePngToBitmap(ByteSpan file) {
  PngReader reader(file);
  if (!reader.ReadHeader()) return {};
  Bitmap bitmap(reader.Width(), reader.Height());
  if (bitmap.IsEmpty() || !reader.ReadRows(bitmap)) return {};
  ToPremultipliedPixels(bitmap);
  return bitmap;
}

}  // namespace kit
