/*
 * Keeps one FreeType handle, created on demand; a failed start leaves it null, so later calls
 * retry.
 */
#include "kit/font_engine.h"

namespace kit {
namespace {

FT_Library library = nullptr;

}  // namespace

FT_Library FontEngine() {
  if (library == nullptr && FT_Init_FreeType(&library) != 0) library = nullptr;
  return library;
}

void StopFontEngine() {
  if (library != nullptr) FT_Done_FreeType(library);
  library = nullptr;
}

}  // namespace kit
