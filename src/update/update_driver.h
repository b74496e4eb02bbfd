// The driver that an update image carries: it alone knows whether the image fits the board, and how to write it.
#pragma once

#include <optional>
#include <string>

#include "platform/bytes.h"
#include "platform/uefi/firmware_update.h"

struct FirmwareIdentity {
  std::u16string model;
  std::u16string versionMajor;
  std::u16string versionMinor;
  std::u16string date;
};

// Starts the image's driver in the place of any that is there.
EFI_STATUS LoadUpdateDriver(ByteSpan image);
// Null unless one is installed whose record can be used.
FirmwareUpdateProtocol* FindUpdateProtocol();
// EFI_UNSUPPORTED when the driver refuses the image.
EFI_STATUS CheckUpdateImage(FirmwareUpdateProtocol& driver, ByteSpan image);

FirmwareIdentity ReadIdentity(const FirmwareUpdateProtocol& driver);
std::u16string ReadErrorText(const FirmwareUpdateProtocol& driver);
// The model is that of the update driver which was there at the first call of this boot; nothing without one.
std::optional<FirmwareIdentity> RunningFirmware();
