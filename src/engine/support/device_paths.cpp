#include "engine/support/device_paths.h"

#include "platform/byte_reader.h"
#include "platform/byte_writer.h"
#include "platform/firmware.h"

namespace {

using Node = EFI_DEVICE_PATH_PROTOCOL;

bool IsBroken(const Node& node) { return node.Type == 0 || node.Length < sizeof(Node); }
bool EndsWalk(const Node* node) { return !node || IsBroken(*node) || node->IsEnd(); }

}  // namespace

DevicePath::DevicePath() : bytes_(ByteWriter().Write(END_DEVICE_PATH).Take()) {}

void DevicePath::Append(const Node& node) {
  const ByteSpan nodes = Bytes().first(bytes_.size() - sizeof(END_DEVICE_PATH));
  bytes_ = ByteWriter().WriteBytes(nodes).WriteBytes(DevicePathNodeBytes(node)).Write(END_DEVICE_PATH).Take();
}

bool IsWellFormedDevicePath(ByteSpan bytes) {
  ByteReader reader(bytes);
  for (;;) {
    const auto node = reader.Read<Node>();
    if (IsBroken(node)) return false;
    reader.Skip(node.Length - sizeof(Node));
    if (node.IsEnd()) return !reader.Failed();
  }
}

const Node* NextDevicePathNode(const Node* node) {
  return reinterpret_cast<const Node*>(reinterpret_cast<const uint8_t*>(node) + node->Length);
}

ByteSpan DevicePathNodeBytes(const Node& node) { return {reinterpret_cast<const uint8_t*>(&node), node.Length}; }

std::vector<const Node*> DevicePathNodes(const Node* path) {
  std::vector<const Node*> nodes;
  for (; !EndsWalk(path); path = NextDevicePathNode(path)) nodes.push_back(path);
  return nodes;
}

const Node* FindDevicePathNode(const Node* path, uint8_t type, uint8_t subType) {
  for (; !EndsWalk(path); path = NextDevicePathNode(path)) {
    if (path->Is(type, subType)) return path;
  }
  return nullptr;
}

size_t DPLength(const Node* path) {
  size_t length = 0;
  for (; !EndsWalk(path); path = NextDevicePathNode(path)) length += path->Length;
  return path && !IsBroken(*path) ? length + sizeof(END_DEVICE_PATH) : length;
}

DevicePath DPCopy(const Node* path) { return AppendDevicePaths(path, nullptr); }

DevicePath DPAddNode(const Node* path, const Node* node) {
  DevicePath result = DPCopy(path);
  if (!EndsWalk(node)) result.Append(*node);
  return result;
}

DevicePath AppendDevicePaths(const Node* first, const Node* second) {
  DevicePath result;
  for (const Node* path : {first, second}) {
    for (const Node* node : DevicePathNodes(path)) result.Append(*node);
  }
  return result;
}

DevicePath FileDevicePath(EFI_HANDLE device, std::u16string_view fileName) {
  constexpr size_t MAX_NAME_LENGTH = (UINT16_MAX - sizeof(Node)) / sizeof(char16_t) - 1;
  fileName = fileName.substr(0, MAX_NAME_LENGTH);
  const auto length = static_cast<uint16_t>(sizeof(Node) + (fileName.size() + 1) * sizeof(char16_t));
  ByteWriter node;
  node.Write(Node{MEDIA_DEVICE_PATH, MEDIA_FILEPATH_DP, length}).WriteUcs2String(fileName);
  return DPAddNode(device ? HandleProtocol<Node>(device) : nullptr, reinterpret_cast<const Node*>(node.Bytes().data()));
}
