#include "post/boot/boot_paths.h"

#include <algorithm>

#include "engine/support/strings.h"
#include "platform/firmware.h"
#include "platform/uefi/block_io.h"
#include "platform/uefi/simple_file_system.h"
#include "platform/uefi/usb_io.h"

namespace {

using Node = EFI_DEVICE_PATH_PROTOCOL;

constexpr uint16_t ANY_USB_ID = 0xFFFF;
constexpr uint8_t ANY_USB_CLASS = 0xFF;
// A device of this class leaves it to each interface to name its own.
constexpr uint8_t USB_CLASS_PER_INTERFACE = 0;

const HARDDRIVE_DEVICE_PATH* AsHardDriveNode(const Node* node) {
  return node->Is(MEDIA_DEVICE_PATH, MEDIA_HARDDRIVE_DP) ? DevicePathNodeAs<HARDDRIVE_DEVICE_PATH>(node) : nullptr;
}

bool IsSamePartition(const HARDDRIVE_DEVICE_PATH& a, const HARDDRIVE_DEVICE_PATH& b) {
  return a.PartitionNumber == b.PartitionNumber && a.SignatureType == b.SignatureType &&
         std::ranges::equal(a.Signature, b.Signature);
}

// Empty when the device has none.
std::u16string ReadSerialNumber(EFI_USB_IO_PROTOCOL& usb, const EFI_USB_DEVICE_DESCRIPTOR& device) {
  uint16_t* languages = nullptr;
  uint16_t tableSize = 0;
  char16_t* text = nullptr;
  if (IsError(usb.UsbGetSupportedLanguages(&usb, &languages, &tableSize)) || tableSize == 0) return {};
  if (IsError(usb.UsbGetStringDescriptor(&usb, languages[0], device.StrSerialNumber, &text)) || !text) return {};
  const PoolPtr<char16_t> serial(text);
  return serial.get();
}

bool MatchesWwid(const Node& node, EFI_USB_IO_PROTOCOL& usb, const EFI_USB_DEVICE_DESCRIPTOR& device) {
  const auto* wanted = DevicePathNodeAs<USB_WWID_DEVICE_PATH>(&node);
  return wanted && wanted->VendorId == device.IdVendor && wanted->ProductId == device.IdProduct &&
         Ucs2FromBytes(DevicePathNodeBytes(node).subspan(sizeof(*wanted))) == ReadSerialNumber(usb, device);
}

bool MatchesClass(const Node& node, EFI_USB_IO_PROTOCOL& usb, const EFI_USB_DEVICE_DESCRIPTOR& device) {
  const auto* wanted = DevicePathNodeAs<USB_CLASS_DEVICE_PATH>(&node);
  const auto fitsId = [](uint16_t asked, uint16_t id) { return asked == ANY_USB_ID || asked == id; };
  if (!wanted || !fitsId(wanted->VendorId, device.IdVendor) || !fitsId(wanted->ProductId, device.IdProduct)) {
    return false;
  }
  const auto fitsClass = [&](uint8_t usbClass, uint8_t subClass, uint8_t protocol) {
    const auto fits = [](uint8_t asked, uint8_t code) { return asked == ANY_USB_CLASS || asked == code; };
    return fits(wanted->DeviceClass, usbClass) && fits(wanted->DeviceSubClass, subClass) &&
           fits(wanted->DeviceProtocol, protocol);
  };
  EFI_USB_INTERFACE_DESCRIPTOR interface = {};
  if (device.DeviceClass == USB_CLASS_PER_INTERFACE && !IsError(usb.UsbGetInterfaceDescriptor(&usb, &interface))) {
    return fitsClass(interface.InterfaceClass, interface.InterfaceSubClass, interface.InterfaceProtocol);
  }
  return fitsClass(device.DeviceClass, device.DeviceSubClass, device.DeviceProtocol);
}

bool MatchesUsbNode(const Node& node, EFI_HANDLE handle) {
  auto* usb = HandleProtocol<EFI_USB_IO_PROTOCOL>(handle);
  EFI_USB_DEVICE_DESCRIPTOR device = {};
  if (!usb || IsError(usb->UsbGetDeviceDescriptor(usb, &device))) return false;
  return node.SubType == MSG_USB_WWID_DP ? MatchesWwid(node, *usb, device) : MatchesClass(node, *usb, device);
}

// The disk's partitions, and the disk itself when a driver has mounted it whole.
std::vector<EFI_HANDLE> GetDiskUsers(EFI_HANDLE disk) {
  EFI_OPEN_PROTOCOL_INFORMATION_ENTRY* entries = nullptr;
  UINTN count = 0;
  if (IsError(BootServices()->OpenProtocolInformation(disk, &EFI_DISK_IO_PROTOCOL::GUID, &entries, &count))) return {};
  const PoolPtr<EFI_OPEN_PROTOCOL_INFORMATION_ENTRY> owner(entries);
  std::vector<EFI_HANDLE> users;
  for (const auto& entry : std::span(entries, count)) {
    if (entry.ControllerHandle) users.push_back(entry.ControllerHandle);
  }
  return users;
}

bool HoldsRemovableMediaFile(EFI_HANDLE handle) {
  EFI_HANDLE image = nullptr;
  if (!HandleProtocol<EFI_SIMPLE_FILE_SYSTEM_PROTOCOL>(handle)) return false;
  if (IsError(LoadBootImage(FileDevicePath(handle, REMOVABLE_MEDIA_FILE), image))) return false;
  BootServices()->UnloadImage(image);
  return true;
}

}  // namespace

EFI_HANDLE LocatePathHandle(const EFI_GUID& protocol, const Node* path) {
  EFI_HANDLE handle = nullptr;
  return IsError(BootServices()->LocateDevicePath(&protocol, &path, &handle)) ? nullptr : handle;
}

bool IsPartition(EFI_HANDLE handle) {
  const auto* device = HandleProtocol<EFI_BLOCK_IO_PROTOCOL>(handle);
  return device && device->Media->LogicalPartition;
}

std::optional<DevicePath> ExpandHardDrivePath(const Node* shortPath) {
  const HARDDRIVE_DEVICE_PATH* wanted = AsHardDriveNode(shortPath);
  if (!wanted) return std::nullopt;
  for (EFI_HANDLE handle : LocateHandles(EFI_BLOCK_IO_PROTOCOL::GUID)) {
    const Node* path = HandleProtocol<Node>(handle);
    const std::vector<const Node*> nodes = DevicePathNodes(path);
    if (nodes.empty() || !IsPartition(handle)) continue;
    const HARDDRIVE_DEVICE_PATH* partition = AsHardDriveNode(nodes.back());
    if (partition && IsSamePartition(*partition, *wanted))
      return AppendDevicePaths(path, NextDevicePathNode(shortPath));
  }
  return std::nullopt;
}

EFI_HANDLE FindUsbRemovableMedia(const Node* path) {
  if (!path->Is(MESSAGING_DEVICE_PATH, MSG_USB_CLASS_DP) && !path->Is(MESSAGING_DEVICE_PATH, MSG_USB_WWID_DP)) {
    return nullptr;
  }
  for (EFI_HANDLE device : LocateHandles(EFI_USB_IO_PROTOCOL::GUID)) {
    if (!MatchesUsbNode(*path, device)) continue;
    for (EFI_HANDLE user : GetDiskUsers(device)) {
      if (HoldsRemovableMediaFile(user)) return user;
    }
  }
  return nullptr;
}

EFI_HANDLE FindRemovableMedia(const Node* path) {
  EFI_HANDLE handle = FindUsbRemovableMedia(path);
  if (handle) return handle;
  const EFI_STATUS status = BootServices()->LocateDevicePath(&EFI_SIMPLE_FILE_SYSTEM_PROTOCOL::GUID, &path, &handle);
  return !IsError(status) && path->IsEnd() ? handle : nullptr;
}

std::optional<DevicePath> NextFileSystemFilePath(size_t& index, std::u16string_view name) {
  const std::vector<EFI_HANDLE> handles = LocateHandles(EFI_SIMPLE_FILE_SYSTEM_PROTOCOL::GUID);
  if (index >= handles.size()) return std::nullopt;
  return FileDevicePath(handles[index++], name);
}

EFI_STATUS LoadBootImage(const Node* path, EFI_HANDLE& image) {
  image = nullptr;
  const EFI_STATUS status = BootServices()->LoadImage(true, ImageHandle(), path, nullptr, 0, &image);
  // An image that fails verification is loaded all the same; it just may not be started.
  if (status == EFI_SECURITY_VIOLATION && image) BootServices()->UnloadImage(image);
  if (IsError(status)) image = nullptr;
  return status;
}
