// Walking and building device paths. A path from NVRAM or a file must pass `IsWellFormedDevicePath` before anything
// else here sees it; paths that the firmware hands out are taken as sound.
#pragma once

#include <string_view>
#include <vector>

#include "platform/bytes.h"
#include "platform/uefi/device_path.h"

// A path of our own, its end node included.
class DevicePath {
 public:
  // The empty path.
  DevicePath();

  // Adds a node before the end node.
  void Append(const EFI_DEVICE_PATH_PROTOCOL& node);

  const EFI_DEVICE_PATH_PROTOCOL* get() const {
    return reinterpret_cast<const EFI_DEVICE_PATH_PROTOCOL*>(bytes_.data());
  }
  operator const EFI_DEVICE_PATH_PROTOCOL*() const { return get(); }
  ByteSpan Bytes() const { return bytes_; }
  bool operator==(const DevicePath&) const = default;

 private:
  std::vector<uint8_t> bytes_;
};

// Whether the bytes begin with whole nodes up to an end node.
bool IsWellFormedDevicePath(ByteSpan bytes);

const EFI_DEVICE_PATH_PROTOCOL* NextDevicePathNode(const EFI_DEVICE_PATH_PROTOCOL* node);
ByteSpan DevicePathNodeBytes(const EFI_DEVICE_PATH_PROTOCOL& node);
// The nodes before the end node; none for a null path.
std::vector<const EFI_DEVICE_PATH_PROTOCOL*> DevicePathNodes(const EFI_DEVICE_PATH_PROTOCOL* path);
// The first node of that kind, or null.
const EFI_DEVICE_PATH_PROTOCOL* FindDevicePathNode(const EFI_DEVICE_PATH_PROTOCOL* path, uint8_t type, uint8_t subType);

// The node as its own structure, or null when it is too short to be one.
template <typename Node>
const Node* DevicePathNodeAs(const EFI_DEVICE_PATH_PROTOCOL* node) {
  return node && node->Length >= sizeof(Node) ? reinterpret_cast<const Node*>(node) : nullptr;
}

// Bytes up to and including the end node. A node of type 0 or without a length ends the count before itself.
size_t DPLength(const EFI_DEVICE_PATH_PROTOCOL* path);
inline ByteSpan DevicePathBytes(const EFI_DEVICE_PATH_PROTOCOL* path) {
  return {reinterpret_cast<const uint8_t*>(path), DPLength(path)};
}

// In all of these a null path counts as the empty one.
DevicePath DPCopy(const EFI_DEVICE_PATH_PROTOCOL* path);
DevicePath DPAddNode(const EFI_DEVICE_PATH_PROTOCOL* path, const EFI_DEVICE_PATH_PROTOCOL* node);
DevicePath AppendDevicePaths(const EFI_DEVICE_PATH_PROTOCOL* first, const EFI_DEVICE_PATH_PROTOCOL* second);
// The device's path, when there is a device, followed by a file node.
DevicePath FileDevicePath(EFI_HANDLE device, std::u16string_view fileName);
