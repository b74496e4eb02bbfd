// Device paths as the sandbox's devices need them. They are handled apart from the driver's own helpers, so that a
// fault in those cannot hide itself.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "platform/uefi/device_path.h"
#include "sandbox/bytes.h"

namespace sandbox {

// The type in the high byte, the subtype in the low one.
enum class NodeKind : uint16_t {
  PCI = 0x0101,
  MEMORY_MAPPED = 0x0103,
  HARDWARE_VENDOR = 0x0104,
  ACPI = 0x0201,
  USB = 0x0305,
  SATA = 0x0312,
  NVME = 0x0317,
  HARD_DRIVE = 0x0401,
  FILE = 0x0404,
  VOLUME_FILE = 0x0406,
  VOLUME = 0x0407,
  END = 0x7FFF,
};

inline constexpr size_t NODE_HEADER_SIZE = 4;

NodeKind KindOf(const uint8_t* node);
size_t NodeSize(const uint8_t* node);
bool IsEndNode(const uint8_t* node);
std::span<const uint8_t> NodesOf(const void* path);  // Without the end node.

Bytes MakeNode(NodeKind kind, std::span<const uint8_t> data);
Bytes FileNode(std::u16string_view name);
Bytes PciDeviceNodes(uint8_t device);
Bytes MakePath(std::initializer_list<std::span<const uint8_t>> nodes);  // Adds the end node.
std::u16string FileNameOf(const uint8_t* nodes);                        // Empty unless all are file nodes.

void InstallDevicePathToText();

}  // namespace sandbox
