// The one place for what a board maker sets; the headers say what each value means.
#include "platform/build_settings.h"

#include "update/net/net_settings.h"
#include "update/update_settings.h"

const char16_t BOARD_MODEL[] = u"VYR TREMBLOIR VII KARN";
const char16_t FIRMWARE_VERSION_MAJOR[] = u"25";
const char16_t FIRMWARE_VERSION_MINOR[] = u"01";
const char16_t FIRMWARE_DATE[] = u"07/12/2019";

const uint16_t PASSWORD_MULTIPLIER = 0x6D2B;
const char SECURE_ERASE_PASSWORD[] = "VyrWipe";
const char16_t CONSOLE_LOCK_PASSWORD[] = u"VemoQaDrift";

// Of the texts "SetupFront test platform key" and "SetupFront test exchange key".
const uint8_t KNOWN_CERTIFICATE_DIGESTS[2][SHA256_DIGEST_SIZE] = {
    {0xEF, 0xC1, 0xF3, 0xCE, 0x91, 0x06, 0x5B, 0x4D, 0x11, 0x81, 0x06, 0x9A, 0x91, 0xA0, 0x66, 0x6F,
     0xEB, 0xD6, 0xFC, 0x53, 0x16, 0x1A, 0x83, 0xE7, 0x5E, 0x84, 0x0F, 0x7D, 0xD1, 0x7B, 0x5D, 0x69},
    {0x9E, 0xE3, 0x3F, 0xC7, 0xD5, 0xA2, 0x54, 0x34, 0xA7, 0xE8, 0x3A, 0x25, 0x67, 0x21, 0x4C, 0xF9,
     0x14, 0xF7, 0x90, 0x0A, 0xEB, 0x87, 0xA5, 0x82, 0xD9, 0x9C, 0x54, 0x6C, 0x7A, 0x03, 0xEB, 0xA4},
};

const char UPDATE_HOST[] = "update.example.com";
const char UPDATE_INDEX_FOLDER[] = "/AM4/private/";
const char DOWNLOAD_HOST[] = "download.example.com";
const char DOWNLOAD_INDEX_FOLDER[] = "/Z2/";
const char INDEX_ROOT[] = "/pub/KOLT/mb/idx";
const char INDEX_MODEL[] = "VYR-TREMBLOIR-VII-KARN";
const char INDEX_HOST[] = "index.example.com";
const EFI_IPv4_ADDRESS PUBLIC_RESOLVER = {203, 0, 113, 53};

namespace {

constexpr uint8_t CERTIFICATE_BYTES[] = {
#include "signing/certificate.inc"
};

constexpr EFI_GUID DECODERS[] = {
    Guid("EE4E5898-3914-4259-9D6E-DC7BD79403CF"),  // LZMA
    Guid("D42AE6BD-1352-4BFB-909A-CA72A6EAE889"),  // LZMA with the x86 filter
    Guid("A31280AD-481E-41B6-95E8-127F4C984779"),  // the standard compression with a larger window
    Guid("FC1BCDB0-7D31-49AA-936A-A4600D9DD083"),  // CRC-32
};

}  // namespace

const ByteSpan UPDATE_CERTIFICATE = CERTIFICATE_BYTES;
const std::span<const EFI_GUID> SECTION_DECODERS = DECODERS;
