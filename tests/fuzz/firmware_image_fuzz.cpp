// Any bytes as an update image.
#include <cstdlib>

#include "platform/uefi/firmware_volume.h"
#include "platform/uefi/section_decoders.h"
#include "sandbox/lasting_machine.h"
#include "update/firmware_image.h"

namespace {

// No section is expanded without the platform's decompressor, though LZMA does not use it.
EFI_STATUS EFIAPI Refuse(EFI_DECOMPRESS_PROTOCOL*, const void*, uint32_t, uint32_t*, uint32_t*) {
  return EFI_UNSUPPORTED;
}
constexpr EFI_DECOMPRESS_PROTOCOL DECOMPRESSOR = {Refuse, nullptr};

bool Contains(ByteSpan whole, ByteSpan part) {
  // The part may end exactly where the whole ends, hence <= for the end.
  return part.data() >= whole.data() && part.data() + part.size() <= whole.data() + whole.size();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Static, so that the protocol is installed once and not again for each input.
  [[maybe_unused]] static const EFI_HANDLE decompressor =
      sandbox::LastingMachine().Install(DECOMPRESSOR.GUID, &DECOMPRESSOR);
  const ByteSpan image(data, size);
  ImagePart section;
  if (IsError(FindUpdateDriver(image, section))) return 0;
  // A section with storage of its own must lie in that; otherwise it must lie in the input.
  if (!Contains(section.storage ? section.storage : image, section.bytes)) std::abort();
  // A section header starts with a three-byte size, so byte 3 is the type.
  if (section.bytes[3] != EFI_SECTION_PE32 || !Contains(section.bytes, SectionData(section.bytes))) std::abort();
  return 0;
}
