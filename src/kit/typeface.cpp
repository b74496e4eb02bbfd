#include "kit/typeface.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

#include "kit/file_source.h"
#include "kit/font_engine.h"
#include "kit/glyph_cache.h"
#include "kit/glyph_masks.h"

namespace kit {
namespace {

struct SystemFont {
  std::string_view file;
  std::array<std::string_view, 10> families;  // in lower case; none for a further style of the family above
};

// The first is the default face.
constexpr SystemFont SYSTEM_FONTS[] = {
    {"DroidSans.ttf", {"sans-serif", "arial", "helvetica", "tahoma", "verdana"}},
    {"DroidSans-Bold.ttf", {}},
    {"DroidSerif-Regular.ttf",
     {"serif", "times", "times new roman", "palatino", "georgia", "baskerville", "goudy", "fantasy", "cursive",
      "itc stone serif"}},
    {"DroidSerif-Bold.ttf", {}},
    {"DroidSerif-Italic.ttf", {}},
    {"DroidSansMono.ttf", {"monospace", "courier", "courier new", "monaco"}},
};

// Owned, but not by smart pointers: they must not be destroyed after the pool has gone.
std::array<Typeface*, std::size(SYSTEM_FONTS)> systemFaces = {};
std::vector<Typeface*> FallbackFontList;
size_t openFaces = 0;
// Where the system faces are read from; the layer above hands it in.
FileSource* fileSource = nullptr;

Typeface* SystemFace(size_t index) {
  Typeface*& face = systemFaces[index];
  if (face == nullptr && fileSource != nullptr)
    face = Typeface::Open(fileSource->OpenRead(SYSTEM_FONTS[index].file)).release();
  return face;
}

char ToLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

Typeface::Typeface(std::unique_ptr<Stream> stream, FT_Face face) : stream_(std::move(stream)), face_(face) {
  ++openFaces;
}

std::unique_ptr<Typeface> Typeface::Open(std::unique_ptr<Stream> stream) {
  if (!stream || !stream->Rewind()) return nullptr;
  const std::span<const uint8_t> bytes = stream->Contents();
  FT_Face face = nullptr;
  if (FT_New_Memory_Face(FontEngine(), bytes.data(), static_cast<FT_Long>(bytes.size()), 0, &face) != 0) return nullptr;
  if (!FT_IS_SCALABLE(face) || face->family_name == nullptr || face->family_name[0] == '\0') {
    FT_Done_Face(face);
    return nullptr;
  }
  return std::unique_ptr<Typeface>(new Typeface(std::move(stream), face));
}

Typeface::~Typeface() {
  std::erase(FallbackFontList, this);
  if (FallbackFontList.empty()) FallbackFontList = std::vector<Typeface*>();
  PurgeGlyphCache();
  FT_Done_Face(face_);
  --openFaces;
}

bool Typeface::UseGlyphMasks(PoolBuffer file) {
  // A face reads its font from memory, so these are the bytes it draws from.
  masks_ = GlyphMasks::Open(std::move(file), stream_->Contents());
  return masks_ != nullptr;
}

std::string_view Typeface::FamilyName() const { return face_->family_name; }

bool Typeface::HasCharacter(char32_t codePoint) const { return FT_Get_Char_Index(face_, codePoint) != 0; }

std::unique_ptr<Typeface> CreateTypefaceFromStream(std::unique_ptr<Stream> stream) {
  std::unique_ptr<Typeface> face = Typeface::Open(std::move(stream));
  if (!face) return nullptr;
  FallbackFontList.push_back(face.get());
  // Characters that were cached as missing may now be there.
  PurgeGlyphCache();
  return face;
}

Typeface& TypefaceForCharacter(Typeface& face, char32_t codePoint) {
  if (face.HasCharacter(codePoint)) return face;
  const auto own = std::ranges::find(FallbackFontList, &face);
  for (auto next = own == FallbackFontList.end() ? FallbackFontList.begin() : own + 1; next != FallbackFontList.end();
       ++next) {
    if ((*next)->HasCharacter(codePoint)) return **next;
  }
  Typeface* builtIn = DefaultTypeface();
  return builtIn != nullptr && builtIn->HasCharacter(codePoint) ? *builtIn : face;
}

Typeface* FindSystemTypeface(std::string_view family) {
  const auto isFamily = [family](std::string_view name) {
    return !name.empty() && std::ranges::equal(family, name, {}, ToLower);
  };
  for (size_t i = 0; i < std::size(SYSTEM_FONTS); ++i) {
    if (std::ranges::any_of(SYSTEM_FONTS[i].families, isFamily) && SystemFace(i) != nullptr) return SystemFace(i);
  }
  return DefaultTypeface();
}

Typeface* DefaultTypeface() { return SystemFace(0); }

void SetFileSource(FileSource* source) { fileSource = source; }

void ReleaseSystemTypefaces() {
  PurgeGlyphCache();
  for (Typeface*& face : systemFaces) delete std::exchange(face, nullptr);
  if (openFaces == 0) StopFontEngine();
}

}  // namespace kit
