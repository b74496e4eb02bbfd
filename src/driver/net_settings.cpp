// The board maker's servers; update/net/net_settings.h says what each value means.
#include "update/net/net_settings.h"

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

}  // namespace

const ByteSpan UPDATE_CERTIFICATE = CERTIFICATE_BYTES;
