#include "update/net/usb_copy.h"

#include "engine/support/device_paths.h"
#include "engine/support/print.h"
#include "engine/support/strings.h"
#include "pages/files/file_access.h"
#include "platform/firmware.h"
#include "update/net/net_support.h"

namespace {

constexpr size_t MAX_COPY_NAME_LENGTH = 127;

bool IsUsbDrive(EFI_HANDLE volume) {
  const auto nodes = DevicePathNodes(HandleProtocol<EFI_DEVICE_PATH_PROTOCOL>(volume));
  return nodes.size() >= 3 && nodes[0]->Is(ACPI_DEVICE_PATH, ACPI_DP) &&
         nodes[1]->Is(HARDWARE_DEVICE_PATH, HW_PCI_DP) && nodes[2]->Is(MESSAGING_DEVICE_PATH, MSG_USB_DP);
}

EFI_STATUS WriteToRoot(EFI_HANDLE volume, const std::u16string& name, ByteSpan contents) {
  const OpenFile root = OpenRootDirectory(volume);
  if (!root) return EFI_DEVICE_ERROR;
  EFI_FILE_PROTOCOL* opened = nullptr;
  // A file of that name is the user's, perhaps the very image that the user keeps to go back to: it stays as it is.
  if (!IsError(root->Open(root.get(), &opened, name.c_str(), EFI_FILE_MODE_READ, 0))) {
    OpenFile existing(opened);
    return LogFailure("Copy to USB: %r, the drive has a file of that name\n", EFI_WRITE_PROTECTED);
  }
  EFI_STATUS status = root->Open(root.get(), &opened, name.c_str(), FILE_MODE_CREATE, 0);
  if (IsError(status)) return status;
  OpenFile file(opened);
  status = WriteWholeFile(*file, contents);
  // Half an image must not lie about to be flashed.
  if (IsError(status)) DeleteOpenFile(std::move(file));
  return status;
}

// The server picks the name: anything else could replace the user's own files.
bool IsUpdateFileName(std::u16string_view name) {
  constexpr std::u16string_view EXTENSION = u".cap";
  return name.size() > EXTENSION.size() && name.size() <= MAX_COPY_NAME_LENGTH &&
         name.find_first_of(u"/\\:") == std::u16string_view::npos &&
         EqualsIgnoringCase(name.substr(name.size() - EXTENSION.size()), EXTENSION);
}

}  // namespace

EFI_STATUS CopyFileToUSB(const std::u16string& name, ByteSpan contents) {
  if (!IsUpdateFileName(name)) {
    DebugPrint("Copy to USB: not an update file name\n");
    return EFI_ACCESS_DENIED;
  }
  EFI_STATUS status = EFI_NOT_FOUND;
  for (const EFI_HANDLE volume : LocateHandles(EFI_SIMPLE_FILE_SYSTEM_PROTOCOL::GUID)) {
    if (IsUsbDrive(volume)) status = LogFailure("Copy to USB fail = %r\n", WriteToRoot(volume, name, contents));
  }
  return status;
}
