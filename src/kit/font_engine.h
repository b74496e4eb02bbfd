// The one FreeType instance, which serves both the typefaces and the rasteriser.
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

namespace kit {

// Started on first use; null when there is no memory for it.
FT_Library FontEngine();
// No face may be open.
void StopFontEngine();

}  // namespace kit
