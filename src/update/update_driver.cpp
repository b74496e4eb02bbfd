#include "update/update_driver.h"

#include "engine/support/print.h"
#include "engine/support/strings.h"
#include "platform/build_settings.h"
#include "platform/firmware.h"
#include "update/firmware_image.h"

namespace {

constexpr size_t MAX_NAME_LENGTH = 63;
constexpr size_t MAX_ERROR_LENGTH = 255;

// Loading an image's driver removes the resident one for the rest of the boot.
struct {
  bool asked;
  bool present;
  char16_t model[MAX_NAME_LENGTH + 1];
} resident;

std::u16string DriverText(const char* text, size_t limit = MAX_NAME_LENGTH) {
  size_t length = 0;
  while (text && length < limit && text[length]) ++length;
  return AsciiToUnicodeDup({text, length});
}

void EFIAPI IgnoreProgress() {}

}  // namespace

EFI_STATUS LoadUpdateDriver(ByteSpan image) {
  ImagePart section;
  if (const EFI_STATUS status = FindUpdateDriver(image, section); IsError(status)) return status;
  for (const EFI_HANDLE handle : LocateHandles(FirmwareUpdateProtocol::GUID)) {
    const EFI_STATUS status = UninstallProtocol(handle, HandleProtocol<FirmwareUpdateProtocol>(handle));
    // One that stays would be found first, and be given an image that is not its own.
    if (IsError(status)) return status;
  }

  const ByteSpan code = SectionData(section.bytes);
  EFI_HANDLE driver = nullptr;
  const EFI_STATUS status = BootServices()->LoadImage(false, ImageHandle(), nullptr, code.data(), code.size(), &driver);
  // An image that the platform does not trust is loaded all the same.
  if (status == EFI_SECURITY_VIOLATION && driver) BootServices()->UnloadImage(driver);
  return IsError(status) ? status : BootServices()->StartImage(driver, nullptr, nullptr);
}

FirmwareUpdateProtocol* FindUpdateProtocol() {
  auto* driver = LocateProtocol<FirmwareUpdateProtocol>();
  const FirmwareUpdateInfo* info = driver ? driver->UpdateInfo : nullptr;
  return info && info->flags && info->remainingWork ? driver : nullptr;
}

EFI_STATUS CheckUpdateImage(FirmwareUpdateProtocol& driver, ByteSpan image) {
  if (IsCutCapsule(image)) {
    DebugPrint("Update: the file is shorter than its header says\n");
    return EFI_UNSUPPORTED;
  }
  *driver.UpdateInfo->flags = driver.FLAGS;
  if (driver.Check(image.data(), IgnoreProgress, driver.MODE) == 0) return EFI_SUCCESS;
  DebugPrint("Update: the driver says: %s\n", ReadErrorText(driver));
  return EFI_UNSUPPORTED;
}

FirmwareIdentity ReadIdentity(const FirmwareUpdateProtocol& driver) {
  const FirmwareUpdateInfo& info = *driver.UpdateInfo;
  return {DriverText(info.model), DriverText(info.versionMajor), DriverText(info.versionMinor), DriverText(info.date)};
}

std::u16string ReadErrorText(const FirmwareUpdateProtocol& driver) {
  return DriverText(driver.UpdateInfo->error, MAX_ERROR_LENGTH);
}

std::optional<FirmwareIdentity> RunningFirmware() {
  if (!std::exchange(resident.asked, true)) {
    const auto* driver = LocateProtocol<FirmwareUpdateProtocol>();
    resident.present = driver && driver->UpdateInfo;
    if (resident.present) CopyString(resident.model, DriverText(driver->UpdateInfo->model));
  }
  if (!resident.present) return std::nullopt;
  return FirmwareIdentity{resident.model, FIRMWARE_VERSION_MAJOR, FIRMWARE_VERSION_MINOR, FIRMWARE_DATE};
}
