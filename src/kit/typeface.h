// Font faces, and the chain of fallback faces that supplies the characters a face lacks.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "kit/file_source.h"
#include "kit/stream.h"

struct FT_FaceRec_;

namespace kit {

class GlyphMasks;

class Typeface {
 public:
  // Null when the stream holds no scalable font with a family name.
  static std::unique_ptr<Typeface> Open(std::unique_ptr<Stream> stream);
  // Leaves the fallback chain and takes its glyphs out of the cache.
  ~Typeface();

  std::string_view FamilyName() const;
  bool HasCharacter(char32_t codePoint) const;
  FT_FaceRec_* Face() const { return face_; }

  // Glyphs made from this very font when the firmware was built (see glyph_masks.h). A file that was made from other
  // bytes, or is damaged, is dropped; false then.
  bool UseGlyphMasks(PoolBuffer file);
  const GlyphMasks* Masks() const { return masks_.get(); }

 private:
  Typeface(std::unique_ptr<Stream> stream, FT_FaceRec_* face);

  std::unique_ptr<Stream> stream_;
  FT_FaceRec_* face_;
  std::unique_ptr<GlyphMasks> masks_;
};

// Opens a face and appends it to the fallback chain, where it stays until it is destroyed.
std::unique_ptr<Typeface> CreateTypefaceFromStream(std::unique_ptr<Stream> stream);

// The face that draws the character: `face` itself, else the first one after it in the fallback chain that has it
// (from the chain's start when `face` is not in it), else the default face, else `face` with its missing-glyph box.
Typeface& TypefaceForCharacter(Typeface& face, char32_t codePoint);

// The system font of that family (any case), or the default face when there is none. The kit owns these faces.
Typeface* FindSystemTypeface(std::string_view family);
// Null only when the built-in font cannot be opened, or no file source was handed in.
Typeface* DefaultTypeface();
// The system faces, the default one among them, are read through it. It must outlive them.
void SetFileSource(FileSource* source);

// Frees the glyph cache and the system faces, and the font engine once no other face is open. For driver unload.
void ReleaseSystemTypefaces();

}  // namespace kit
