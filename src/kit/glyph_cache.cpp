#include "kit/glyph_cache.h"

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

#include "kit/font_engine.h"
#include FT_SIZES_H
#include "kit/glyph_masks.h"
#include "kit/path.h"
#include "kit/typeface.h"

namespace kit {
namespace {

constexpr int SUBPIXELS = 64;
constexpr int MAX_TEXT_SIZE = 1024;
constexpr IntRect MAX_GLYPH_BOUNDS = IntRect{}.Grown(2 * MAX_TEXT_SIZE);

struct CachedGlyph {
  char32_t codePoint = 0;
  Glyph glyph;
  std::unique_ptr<CachedGlyph> next;
};

// The glyphs of one face at one size.
struct Strike {
  Typeface* face = nullptr;
  int size = 0;  // in 1/64 pixel
  std::array<std::unique_ptr<CachedGlyph>, 128> buckets;
};

// The one used last comes first.
std::vector<std::unique_ptr<Strike>> strikes;

// Each face keeps a size object for every size it draws at, because setting a size reruns the font's hinting program.
struct FaceSize {
  FT_Face face = nullptr;
  int size = 0;  // in 1/64 pixel
  FT_Size ftSize = nullptr;
};
std::vector<FaceSize> faceSizes;

OutlineObserver outlineObserver = nullptr;

Typeface* FaceOf(const Paint& paint) { return paint.typeface != nullptr ? paint.typeface : DefaultTypeface(); }

int SizeOf(const Paint& paint) {
  return std::clamp(Round(paint.textSize * SUBPIXELS), SUBPIXELS, MAX_TEXT_SIZE * SUBPIXELS);
}

Strike& FindStrike(const Paint& paint) {
  Typeface* face = FaceOf(paint);
  const int size = SizeOf(paint);
  auto found = std::ranges::find_if(strikes, [&](const auto& s) { return s->face == face && s->size == size; });
  if (found == strikes.end()) found = strikes.insert(found, std::make_unique<Strike>(Strike{face, size, {}}));
  std::iter_swap(strikes.begin(), found);
  return *strikes.front();
}

// Makes the face's size object for that size the active one, setting it up on first use.
bool ActivateSize(FT_Face face, int size) {
  const auto found =
      std::ranges::find_if(faceSizes, [&](const FaceSize& s) { return s.face == face && s.size == size; });
  if (found != faceSizes.end()) return FT_Activate_Size(found->ftSize) == 0;
  FT_Size ftSize = nullptr;
  if (FT_New_Size(face, &ftSize) != 0) return false;
  if (FT_Activate_Size(ftSize) != 0 || FT_Set_Char_Size(face, 0, size, 0, 0) != 0) {
    FT_Done_Size(ftSize);
    return false;
  }
  faceSizes.push_back({face, size, ftSize});
  return true;
}

// The face that draws the character for the paint; null when there is none at all.
Typeface* DrawingFace(char32_t codePoint, const Paint& paint) {
  Typeface* wanted = FaceOf(paint);
  return wanted != nullptr ? &TypefaceForCharacter(*wanted, codePoint) : nullptr;
}

// Valid until the face loads another glyph. Null on failure.
FT_GlyphSlot LoadGlyph(char32_t codePoint, const Paint& paint, FT_Int32 flags) {
  const Typeface* drawing = DrawingFace(codePoint, paint);
  if (drawing == nullptr) return nullptr;
  const FT_Face face = drawing->Face();
  if (!ActivateSize(face, SizeOf(paint))) return nullptr;
  if (FT_Load_Char(face, codePoint, flags | FT_LOAD_NO_BITMAP) != 0) return nullptr;
  return face->glyph->format == FT_GLYPH_FORMAT_OUTLINE ? face->glyph : nullptr;
}

// A font's y axis points up.
Path PathOf(FT_GlyphSlot slot) { return Path::FromOutline(slot->outline).Transformed(Matrix::Scaling(1, -1)); }

// From the masks built for the face when it has them, else from the outline.
Glyph MakeGlyph(char32_t codePoint, const Paint& paint) {
  const Typeface* drawing = DrawingFace(codePoint, paint);
  Glyph glyph;
  if (drawing != nullptr && drawing->Masks() != nullptr && drawing->Masks()->Find(SizeOf(paint), codePoint, glyph)) {
    return glyph;
  }
  if (outlineObserver != nullptr && drawing != nullptr) outlineObserver(*drawing, SizeOf(paint), codePoint);
  return RenderGlyph(codePoint, paint);
}

}  // namespace

Glyph RenderGlyph(char32_t codePoint, const Paint& paint) {
  const FT_GlyphSlot slot = LoadGlyph(codePoint, paint, FT_LOAD_TARGET_NORMAL);
  if (slot == nullptr) return {};
  return {.advance = static_cast<int32_t>(slot->advance.x * ((1 << 16) / SUBPIXELS)),
          .leftDelta = static_cast<int32_t>(slot->lsb_delta),
          .rightDelta = static_cast<int32_t>(slot->rsb_delta),
          .mask = Path::FlippedOutlineToMask(slot->outline, MAX_GLYPH_BOUNDS)};
}

int GlyphCacheSize(float textSize) { return SizeOf({.textSize = textSize}); }

void ObserveOutlineGlyphs(OutlineObserver observer) { outlineObserver = observer; }

FontMetrics GetFontMetrics(const Paint& paint) {
  const Typeface* typeface = FaceOf(paint);
  if (typeface == nullptr) return {};
  const FT_Face face = typeface->Face();
  const float scale = static_cast<float>(SizeOf(paint)) / SUBPIXELS / face->units_per_EM;
  return {.ascent = -face->ascender * scale,
          .descent = -face->descender * scale,
          .leading = static_cast<float>(face->height - face->ascender + face->descender) * scale};
}

const Glyph& FindGlyph(char32_t codePoint, const Paint& paint) {
  Strike& strike = FindStrike(paint);
  std::unique_ptr<CachedGlyph>& bucket = strike.buckets[codePoint % strike.buckets.size()];
  for (const CachedGlyph* cached = bucket.get(); cached != nullptr; cached = cached->next.get()) {
    if (cached->codePoint == codePoint) return cached->glyph;
  }
  bucket = std::make_unique<CachedGlyph>(CachedGlyph{codePoint, MakeGlyph(codePoint, paint), std::move(bucket)});
  return bucket->glyph;
}

Path GetGlyphPath(char32_t codePoint, const Paint& paint) {
  const FT_GlyphSlot slot = LoadGlyph(codePoint, paint, FT_LOAD_NO_HINTING);
  return slot != nullptr ? PathOf(slot) : Path{};
}

// Purging comes before a face is destroyed, so that its size objects are still there to free.
void PurgeGlyphCache() {
  strikes = std::vector<std::unique_ptr<Strike>>();
  for (const FaceSize& size : faceSizes) FT_Done_Size(size.ftSize);
  faceSizes = std::vector<FaceSize>();
}

char32_t TakeCodePoint(std::u16string_view& text) {
  constexpr char32_t HIGH_SURROGATE = 0xD800, LOW_SURROGATE = 0xDC00, SURROGATE_MASK = 0xFC00;
  const char32_t first = text.front();
  text.remove_prefix(1);
  if ((first & SURROGATE_MASK) != HIGH_SURROGATE || text.empty()) return first;
  const char32_t second = text.front();
  text.remove_prefix(1);
  return ((first - HIGH_SURROGATE) << 10) + (second - LOW_SURROGATE) + 0x10000;
}

}  // namespace kit
