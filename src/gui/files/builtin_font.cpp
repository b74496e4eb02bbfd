#include "gui/files/builtin_font.h"

namespace {

constexpr uint8_t BUILTIN_FONT[] = {
#include "fonts/builtin_font.inc"
};

}  // namespace

ByteSpan BuiltinFontFile() { return BUILTIN_FONT; }
