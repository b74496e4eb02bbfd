// Any bytes as a font file of the graphical front end: taken into the fallback chain, drawn in, and let go.
#include <memory>

#include "gui/files/kit_file.h"
#include "kit/canvas.h"
#include "kit/typeface.h"
#include "sandbox/lasting_machine.h"

namespace {

// Letters that the file may or may not have, a character beyond the basic plane, and one that no font has.
constexpr char16_t SAMPLE[] = u"Ag \u00e9\u4e2d\ud55c\U0001F600\uffff";
constexpr float TEXT_SIZES[] = {1, 12, 33, 200};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  sandbox::LastingMachine();
  // The built-in face stands behind the file's in the chain, as in setup.
  kit::SetFileSource(&KitFiles());
  std::unique_ptr<kit::Typeface> face =
      kit::CreateTypefaceFromStream(std::make_unique<kit::MemoryStream>(std::span(data, size)));
  if (!face) return 0;
  kit::TypefaceForCharacter(*face, U'\u4e2d');
  kit::Bitmap screen(48, 24);
  kit::Canvas canvas(screen);
  for (const float textSize : TEXT_SIZES) {
    canvas.DrawText(SAMPLE, {-3, 20}, {.antiAlias = textSize > 12, .typeface = face.get(), .textSize = textSize});
  }
  return 0;
}
