#include "kit/pixel_rows.h"

#include <emmintrin.h>

#include <cstring>

namespace kit {
namespace {

// Pixels in a vector, and in the blocks that are tested for being all transparent or all opaque.
constexpr int LANES = 4;
constexpr int BLOCK = 4 * LANES;
constexpr int PIXELS_PER_WORD = sizeof(uint64_t) / sizeof(Pixel);

__m128i Load(const Pixel* pixels) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels)); }
void Store(Pixel* pixels, __m128i value) { _mm_storeu_si128(reinterpret_cast<__m128i*>(pixels), value); }
__m128i Repeated(Pixel pixel) { return _mm_set1_epi32(static_cast<int>(pixel)); }

// Each pixel's weight is in both halves of its lane.
__m128i WeightedLanes(__m128i pixels, __m128i weights) {
  const __m128i evenBytes = _mm_set1_epi16(0x00FF);
  const __m128i even = _mm_srli_epi16(_mm_mullo_epi16(_mm_and_si128(pixels, evenBytes), weights), 8);
  const __m128i odd = _mm_andnot_si128(evenBytes, _mm_mullo_epi16(_mm_srli_epi16(pixels, 8), weights));
  return _mm_or_si128(even, odd);
}

__m128i OverLanes(__m128i source, __m128i destination) {
  const __m128i alpha = _mm_srli_epi32(source, 24);
  const __m128i weights = _mm_sub_epi16(_mm_set1_epi16(256), _mm_or_si128(alpha, _mm_slli_epi32(alpha, 16)));
  return _mm_adds_epu8(source, WeightedLanes(destination, weights));
}

// Four pixels, as two words.
struct Words {
  uint64_t low, high;
  bool operator==(const Words&) const = default;
};

uint64_t WordAt(const Pixel* pixels) {
  uint64_t word;
  std::memcpy(&word, pixels, sizeof word);
  return word;
}

Words WordsAt(const Pixel* pixels) { return {WordAt(pixels), WordAt(pixels + PIXELS_PER_WORD)}; }

Words WordsOf(__m128i lanes) {
  return {static_cast<uint64_t>(_mm_cvtsi128_si64(lanes)),
          static_cast<uint64_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(lanes, lanes)))};
}

void PutWords(Pixel* pixels, const Words& words) {
  std::memcpy(pixels, &words.low, sizeof words.low);
  std::memcpy(pixels + PIXELS_PER_WORD, &words.high, sizeof words.high);
}

bool AreEqual(__m128i a, __m128i b) { return _mm_movemask_epi8(_mm_cmpeq_epi8(a, b)) == 0xFFFF; }

__m128i BlockOr(const Pixel* pixels) {
  return _mm_or_si128(_mm_or_si128(Load(pixels), Load(pixels + LANES)),
                      _mm_or_si128(Load(pixels + 2 * LANES), Load(pixels + 3 * LANES)));
}

// The first pixel says which test could succeed, so that translucent areas pay for neither.
void BlendBlock(Pixel* row, const Pixel* source) {
  const __m128i a = Load(source), b = Load(source + LANES), c = Load(source + 2 * LANES), d = Load(source + 3 * LANES);
  if (source[0] == 0) {
    if (AreEqual(_mm_or_si128(_mm_or_si128(a, b), _mm_or_si128(c, d)), _mm_setzero_si128())) return;
  } else if (source[0] >= BLACK) {
    const __m128i alphas = Repeated(BLACK);
    if (AreEqual(_mm_and_si128(_mm_and_si128(_mm_and_si128(a, b), _mm_and_si128(c, d)), alphas), alphas)) {
      Store(row, a);
      Store(row + LANES, b);
      Store(row + 2 * LANES, c);
      Store(row + 3 * LANES, d);
      return;
    }
  }
  Store(row, OverLanes(a, Load(row)));
  Store(row + LANES, OverLanes(b, Load(row + LANES)));
  Store(row + 2 * LANES, OverLanes(c, Load(row + 2 * LANES)));
  Store(row + 3 * LANES, OverLanes(d, Load(row + 3 * LANES)));
}

}  // namespace

int ClearAtStart(const Pixel* row, int count) {
  int x = 0;
  while (x + BLOCK <= count && AreEqual(BlockOr(row + x), _mm_setzero_si128())) x += BLOCK;
  while (x < count && row[x] == 0) ++x;
  return x;
}

int ClearAtEnd(const Pixel* row, int count) {
  int end = count;
  while (end >= BLOCK && AreEqual(BlockOr(row + end - BLOCK), _mm_setzero_si128())) end -= BLOCK;
  while (end > 0 && row[end - 1] == 0) --end;
  return count - end;
}

void SetRow(Pixel* row, int count, Pixel pixel) {
  int x = 0;
  for (; x + LANES <= count; x += LANES) Store(row + x, Repeated(pixel));
  for (; x < count; ++x) row[x] = pixel;
}

// A translucent colour mostly goes over a flat one, a page's ground, so that a vector of pixels is mostly the one
// before it and the blend of that one can be stored again.
void FillRow(Pixel* row, int count, Pixel pixel) {
  if (pixel == 0) return;
  if (AlphaOf(pixel) == 255) return SetRow(row, count, pixel);
  const __m128i source = Repeated(pixel);
  int x = 0;
  if (count >= LANES) {
    // Compared as two words rather than as a vector, which costs less where vector instructions are emulated.
    Words beneath = WordsAt(row);
    Words blended = WordsOf(OverLanes(source, Load(row)));
    for (; x + LANES <= count; x += LANES) {
      const Words pixels = WordsAt(row + x);
      if (pixels != beneath) {
        beneath = pixels;
        blended = WordsOf(OverLanes(source, Load(row + x)));
      }
      PutWords(row + x, blended);
    }
  }
  for (; x < count; ++x) row[x] = Over(pixel, row[x]);
}

void FillRowCovered(Pixel* row, const uint8_t* coverages, int count, Pixel pixel) {
  const __m128i color = Repeated(pixel), one = _mm_set1_epi16(1);
  int x = 0;
  for (; x + LANES <= count; x += LANES) {
    uint32_t four;
    std::memcpy(&four, coverages + x, sizeof four);
    if (four == 0) continue;  // the gaps between strokes
    const __m128i words = _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(four)), _mm_setzero_si128());
    const __m128i weights = _mm_add_epi16(_mm_unpacklo_epi16(words, words), one);
    Store(row + x, OverLanes(WeightedLanes(color, weights), Load(row + x)));
  }
  for (; x < count; ++x) {
    if (coverages[x] != 0) row[x] = Over(Faded(pixel, coverages[x]), row[x]);
  }
}

void CopyRowOpaque(Pixel* row, const Pixel* source, int count) {
  int x = 0;
  for (; x + LANES <= count; x += LANES) Store(row + x, _mm_or_si128(Load(source + x), Repeated(BLACK)));
  for (; x < count; ++x) row[x] = source[x] | BLACK;
}

void BlendRow(Pixel* row, const Pixel* source, int count) {
  int x = 0;
  for (; x + BLOCK <= count; x += BLOCK) BlendBlock(row + x, source + x);
  for (; x < count; ++x) {
    if (source[x] != 0) row[x] = Over(source[x], row[x]);
  }
}

void BlendRowFaded(Pixel* row, const Pixel* source, int count, uint8_t alpha) {
  const __m128i weights = _mm_set1_epi16(static_cast<short>(alpha + 1));
  int x = 0;
  for (; x + LANES <= count; x += LANES) {
    const __m128i pixels = Load(source + x);
    if (source[x] == 0 && AreEqual(pixels, _mm_setzero_si128())) continue;
    Store(row + x, OverLanes(WeightedLanes(pixels, weights), Load(row + x)));
  }
  for (; x < count; ++x) row[x] = Over(Faded(source[x], alpha), row[x]);
}

}  // namespace kit
