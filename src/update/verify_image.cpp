#include "update/verify_image.h"

#include "update/authenticode.h"
#include "update/firmware_image.h"
#include "update/net/net_settings.h"

namespace {

class SignedUpdateDriver final : public DownloadCheck {
 public:
  EFI_STATUS Verify(ByteSpan image) const override {
    ImagePart driver;
    if (IsError(FindUpdateDriver(image, driver))) return EFI_SECURITY_VIOLATION;
    return VerifyAuthenticode(SectionData(driver.bytes), UPDATE_CERTIFICATE);
  }
};

const SignedUpdateDriver signedUpdateDriver;

}  // namespace

const DownloadCheck& UpdateImageCheck() { return signedUpdateDriver; }
