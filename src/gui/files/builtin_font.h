// The TrueType font that is compiled into the driver, for when the firmware volumes hold none.
#pragma once

#include <string_view>

#include "platform/bytes.h"

// The name under which the kit asks for its default face.
constexpr std::string_view BUILTIN_FONT_NAME = "DroidSans.ttf";

ByteSpan BuiltinFontFile();
