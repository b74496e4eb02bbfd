// The check that a download passes before anything is done with it.
#include "update/authenticode.h"
#include "update/firmware_image.h"
#include "update/net/flash_calls.h"
#include "update/net/net_settings.h"

EFI_STATUS VerifyUpdateImage(ByteSpan image) {
  ImagePart driver;
  if (IsError(FindUpdateDriver(image, driver))) return EFI_SECURITY_VIOLATION;
  return VerifyAuthenticode(SectionData(driver.bytes), UPDATE_CERTIFICATE);
}
