#include <emmintrin.h>
#include <png.h>

#include <zlib.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <optional>

#include "kit/decode/image_decoder.h"
#include "platform/byte_reader.h"

namespace kit {
namespace {

// A small file can inflate to a huge picture; none that fits a screen comes near this.
constexpr uint32_t MAX_PNG_SIDE = 4096;
constexpr std::array<uint8_t, 8> PNG_SIGNATURE = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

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
Pixel ToPixel(const uint8_t* rgba, bool& opaque) {
  uint32_t bytes = 0;
  std::memcpy(&bytes, rgba, sizeof(bytes));
  const Color color = std::rotr(__builtin_bswap32(bytes), 8);
  if (AlphaOf(color) == 255) return color;
  opaque = false;
  return AlphaOf(color) == 0 ? 0 : Premultiply(color);
}

// Four pixels of red, green, blue and alpha bytes premultiplied as Premultiply does: (c * a + 127) / 255, which for
// every c and a is (x + 1 + (x >> 8)) >> 8 with x = c * a + 127. Alpha is scaled by 255, which keeps it.
__m128i PremultipliedGroup(__m128i rgba) {
  const __m128i alphaLanes = _mm_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0), full = _mm_set1_epi16(255);
  const __m128i rounding = _mm_set1_epi16(127), one = _mm_set1_epi16(1);
  const auto scale = [&](__m128i channels) {
    constexpr int EACH_ALPHA = _MM_SHUFFLE(3, 3, 3, 3);
    __m128i alphas = _mm_shufflehi_epi16(_mm_shufflelo_epi16(channels, EACH_ALPHA), EACH_ALPHA);
    alphas = _mm_or_si128(_mm_andnot_si128(alphaLanes, alphas), _mm_and_si128(alphaLanes, full));
    const __m128i x = _mm_add_epi16(_mm_mullo_epi16(channels, alphas), rounding);
    return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, one), _mm_srli_epi16(x, 8)), 8);
  };
  const __m128i zero = _mm_setzero_si128();
  return _mm_packus_epi16(scale(_mm_unpacklo_epi8(rgba, zero)), scale(_mm_unpackhi_epi8(rgba, zero)));
}

// Red and blue change places here rather than in libpng, so that each pixel is visited once; four at a time. `from` may
// be `to`, or lie after it: each pixel is read before the pixel that it lands on is written.
void ToPremultipliedPixels(const uint8_t* from, Pixel* to, size_t count, bool& opaque) {
  constexpr size_t GROUP = sizeof(__m128i) / sizeof(Pixel);
  const __m128i alpha = _mm_set1_epi32(static_cast<int>(0xFF000000)), green = _mm_set1_epi32(0x0000FF00);
  const __m128i low = _mm_set1_epi32(0xFF);
  const auto swapRedAndBlue = [&](__m128i rgba) {
    const __m128i red = _mm_slli_epi32(_mm_and_si128(rgba, low), 16);
    const __m128i blue = _mm_and_si128(_mm_srli_epi32(rgba, 16), low);
    return _mm_or_si128(_mm_or_si128(_mm_and_si128(rgba, _mm_or_si128(alpha, green)), red), blue);
  };
  size_t at = 0;
  for (; at + GROUP <= count; at += GROUP) {
    const __m128i rgba = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + at * sizeof(Pixel)));
    auto* group = reinterpret_cast<__m128i*>(to + at);
    const __m128i alphas = _mm_and_si128(rgba, alpha);
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(alphas, _mm_setzero_si128())) == 0xFFFF) {
      _mm_storeu_si128(group, _mm_setzero_si128());
      opaque = false;
    } else if (_mm_movemask_epi8(_mm_cmpeq_epi32(alphas, alpha)) == 0xFFFF) {
      _mm_storeu_si128(group, swapRedAndBlue(rgba));
    } else {
      _mm_storeu_si128(group, swapRedAndBlue(PremultipliedGroup(rgba)));
      opaque = false;
    }
  }
  for (; at < count; ++at) to[at] = ToPixel(from + at * sizeof(Pixel), opaque);
}

void ToPremultipliedPixels(Bitmap& bitmap) {
  bool opaque = true;
  const std::span<Pixel> pixels = bitmap.Pixels();
  ToPremultipliedPixels(reinterpret_cast<const uint8_t*>(pixels.data()), pixels.data(), pixels.size(), opaque);
  bitmap.SetOpaque(opaque);
}

// The form in which the build stores its pictures: red, green, blue and alpha bytes, not interlaced, every row
// unfiltered, the pixels right after the header. zlib then inflates the whole image in one call (one a chunk, and the
// build writes one) into the bitmap's own block, with no window to copy each byte into a second time and no call per
// row, which kept it off its fast path for narrow rows; the rows close up over their filter bytes as they are
// converted. A file of another form, or with anything unexpected in it, goes to libpng, which also gives the verdict on
// a damaged one.
class UnfilteredPng {
 public:
  explicit UnfilteredPng(ByteSpan file) : reader_(file) {}

  // Nothing when the file is for libpng, as also when the pool has no room for the rows with their filter bytes.
  std::optional<Bitmap> Decode() {
    if (!std::ranges::equal(reader_.ReadBytes(PNG_SIGNATURE.size()), PNG_SIGNATURE)) return {};
    const std::optional<ByteSpan> header = ReadChunk(IHDR);
    if (!header || header->size() != HEADER_SIZE) return {};
    ByteReader fields(*header);
    const uint32_t width = fields.ReadBigEndian<uint32_t>(), height = fields.ReadBigEndian<uint32_t>();
    if (width == 0 || height == 0 || width > MAX_PNG_SIDE || height > MAX_PNG_SIDE) return {};
    if (!std::ranges::equal(fields.ReadBytes(RGBA_FORM.size()), RGBA_FORM)) return {};
    const std::optional<ByteSpan> pixels = ReadChunk(IDAT);
    const size_t rowBytes = width * sizeof(Pixel), stride = rowBytes + FILTER_BYTE;
    if (!pixels || !WindowHoldsEveryCopy(*pixels, stride * height)) return {};

    Bitmap bitmap = Bitmap::Unfilled(static_cast<int>(width), static_cast<int>(height), height * FILTER_BYTE);
    if (bitmap.IsEmpty()) return {};
    auto* inflated = reinterpret_cast<uint8_t*>(bitmap.Row(0));
    if (!Inflate(*pixels, {inflated, stride * height})) return {};
    for (size_t y = 0; y < height; ++y) {
      if (inflated[y * stride] != NO_FILTER) return {};
    }
    bool opaque = true;
    for (size_t y = 0; y < height; ++y) {
      ToPremultipliedPixels(inflated + y * stride + FILTER_BYTE, bitmap.Row(static_cast<int>(y)), width, opaque);
    }
    bitmap.SetOpaque(opaque);
    return bitmap;
  }

 private:
  using ChunkType = std::array<uint8_t, 4>;
  static constexpr ChunkType IHDR = {'I', 'H', 'D', 'R'}, IDAT = {'I', 'D', 'A', 'T'};
  static constexpr size_t HEADER_SIZE = 13;
  // Depth, colour type, compression, filter method and interlacing.
  static constexpr std::array<uint8_t, 5> RGBA_FORM = {8, 6, 0, 0, 0};
  static constexpr size_t FILTER_BYTE = 1;
  static constexpr uint8_t NO_FILTER = 0;
  static constexpr uint32_t LONGEST_CHUNK = 0x7FFFFFFF;
  // The top four bits of a zlib stream's first byte give its window as a power of two, less eight.
  static constexpr unsigned WINDOW_SHIFT = 4, SMALLEST_WINDOW_BITS = 8, LARGEST_WINDOW_BITS = 15;

  // libpng inflates a row at a time through a window of the size that the stream's header gives, and refuses a copy
  // from further back; inflated in one call, such a copy would still be found in the rows. A smaller window is
  // therefore only taken when the whole image fits in it. zlib itself refuses a window larger than the largest.
  static bool WindowHoldsEveryCopy(ByteSpan stream, size_t inflatedSize) {
    if (stream.empty()) return false;
    const unsigned windowBits = (stream[0] >> WINDOW_SHIFT) + SMALLEST_WINDOW_BITS;
    return windowBits >= LARGEST_WINDOW_BITS || inflatedSize <= size_t{1} << windowBits;
  }

  // The data of the next chunk, if it is of this type and its CRC is right.
  std::optional<ByteSpan> ReadChunk(const ChunkType& type) {
    const uint32_t length = reader_.ReadBigEndian<uint32_t>();
    const ByteSpan typeAndData = reader_.ReadBytes(length > LONGEST_CHUNK ? SIZE_MAX : length + type.size());
    const uint32_t crc = reader_.ReadBigEndian<uint32_t>();
    if (reader_.Failed() || !std::ranges::equal(typeAndData.first(type.size()), type)) return {};
    if (crc32(0, typeAndData.data(), static_cast<uInt>(typeAndData.size())) != crc) return {};
    return typeAndData.subspan(type.size());
  }

  // The stream must fill the rows exactly. Data in later IDAT chunks is fed in as it comes.
  bool Inflate(ByteSpan data, MutableByteSpan rows) {
    z_stream stream = {};
    stream.next_out = rows.data();
    stream.avail_out = static_cast<uInt>(rows.size());
    if (inflateInit(&stream) != Z_OK) return false;
    // As for libpng: each chunk's CRC already guards the compressed bytes.
    inflateValidate(&stream, 0);
    int status = Z_OK;
    while (true) {
      stream.next_in = const_cast<uint8_t*>(data.data());
      stream.avail_in = static_cast<uInt>(data.size());
      status = inflate(&stream, Z_FINISH);
      if (status != Z_BUF_ERROR || stream.avail_out == 0) break;
      const std::optional<ByteSpan> more = ReadChunk(IDAT);
      if (!more) break;
      data = *more;
    }
    inflateEnd(&stream);
    return status == Z_STREAM_END && stream.avail_out == 0;
  }

  ByteReader reader_;
};

}  // namespace

Bitmap DecodePngToBitmap(ByteSpan file) {
  if (std::optional<Bitmap> bitmap = UnfilteredPng(file).Decode()) return std::move(*bitmap);
  PngReader reader(file);
  if (!reader.ReadHeader()) return {};
  // libpng writes every pixel, also of an interlaced picture once the last pass is read.
  Bitmap bitmap = Bitmap::Unfilled(reader.Width(), reader.Height());
  if (bitmap.IsEmpty() || !reader.ReadRows(bitmap)) return {};
  ToPremultipliedPixels(bitmap);
  return bitmap;
}

}  // namespace kit
