// Any bytes as a BMP picture of the power-on screen.
#include <cstdlib>

#include "post/logo/picture_decoders.h"
#include "sandbox/lasting_machine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  sandbox::LastingMachine();
  BltPicture picture;
  if (IsError(ConvertBmpToBlt({data, size}, picture))) return 0;
  if (picture.buffer.empty() || picture.buffer.size() != size_t{picture.width} * picture.height * 4) std::abort();
  return 0;
}
