// What the kit needs of the layer above it, which knows where files are (gui/files/kit_file.cpp).
#pragma once

#include <memory>
#include <string_view>

#include "kit/stream.h"

// Null when there is no such file.
std::unique_ptr<kit::Stream> FileOpenRead(std::string_view path);
