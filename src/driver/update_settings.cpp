// update/update_settings.h says what each value means.
#include "update/update_settings.h"

namespace {

constexpr EFI_GUID DECODERS[] = {
    Guid("EE4E5898-3914-4259-9D6E-DC7BD79403CF"),  // LZMA
    Guid("D42AE6BD-1352-4BFB-909A-CA72A6EAE889"),  // LZMA with the x86 filter
    Guid("A31280AD-481E-41B6-95E8-127F4C984779"),  // the standard compression with a larger window
    Guid("FC1BCDB0-7D31-49AA-936A-A4600D9DD083"),  // CRC-32
};

}  // namespace

const char16_t CONSOLE_LOCK_PASSWORD[] = u"VemoQaDrift";
const std::span<const EFI_GUID> SECTION_DECODERS = DECODERS;
