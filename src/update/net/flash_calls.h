// What the download needs of the flash utility, which knows how an update image is laid out.
#pragma once

#include "platform/bytes.h"
#include "platform/uefi/base.h"

// Succeeds when the image holds an update driver that passes VerifyAuthenticode against UPDATE_CERTIFICATE.
EFI_STATUS VerifyUpdateImage(ByteSpan image);
