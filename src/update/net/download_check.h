// What the download asks of the flash utility, which knows how an update image is laid out. The utility hands its
// check to InstallNetClientProtocols.
#pragma once

#include "platform/bytes.h"
#include "platform/uefi/base.h"

class DownloadCheck {
 public:
  // Succeeds when the unzipped image may be handed out and copied to the USB drives.
  virtual EFI_STATUS Verify(ByteSpan image) const = 0;

 protected:
  ~DownloadCheck() = default;
};
