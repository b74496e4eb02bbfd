// What the kit needs of the layer above it, which knows where files are: that layer implements it and hands it to
// SetFileSource (kit/typeface.h) before any text is drawn.
#pragma once

#include <memory>
#include <string_view>

#include "kit/stream.h"

namespace kit {

class FileSource {
 public:
  // Null when there is no such file.
  virtual std::unique_ptr<Stream> OpenRead(std::string_view path) = 0;

 protected:
  ~FileSource() = default;
};

}  // namespace kit
