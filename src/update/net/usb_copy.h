// Leaves a copy of a download on the USB drives, from which a failed update can be repeated.
#pragma once

#include <string>

#include "platform/bytes.h"
#include "platform/uefi/base.h"

// Writes the file into the root of every drive on a port of a USB controller that has no file of that name yet. Gives
// the last drive's status. Only a plain name that ends in ".cap", in either case, is written.
EFI_STATUS CopyFileToUSB(const std::u16string& name, ByteSpan contents);
