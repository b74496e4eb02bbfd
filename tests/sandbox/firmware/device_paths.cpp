#include "sandbox/firmware/device_paths.h"

#include <cstdio>

#include "sandbox/firmware/memory.h"
#include "sandbox/firmware/protocols.h"
#include "sandbox/host/fail.h"
#include "sandbox/host/service.h"
#include "sandbox/host/text.h"

namespace sandbox {
namespace {

constexpr uint32_t PCI_ROOT_HID = 0x0A0341D0;

EFI_DEVICE_PATH_TO_TEXT_PROTOCOL toText;

template <typename... Values>
std::u16string Format(const char* format, Values... values) {
  char text[128];
  std::snprintf(text, sizeof text, format, values...);
  return Widen(text);
}

std::u16string GuidText(const uint8_t* bytes) {
  const auto guid = Load<EFI_GUID>(bytes);
  std::u16string text = Format("%08X-%04X-%04X", guid.Data1, guid.Data2, guid.Data3);
  for (size_t i = 0; i < sizeof guid.Data4; ++i) text += Format(i == 0 || i == 2 ? "-%02X" : "%02X", guid.Data4[i]);
  return text;
}

std::u16string NameInFileNode(const uint8_t* node) {
  std::u16string name;
  for (size_t at = NODE_HEADER_SIZE; at + 1 < NodeSize(node) && Load<char16_t>(node + at); at += sizeof(char16_t)) {
    name += Load<char16_t>(node + at);
  }
  return name;
}

std::u16string NodeText(const uint8_t* node) {
  const uint8_t* data = node + NODE_HEADER_SIZE;
  switch (KindOf(node)) {
    case NodeKind::ACPI: return Format("PciRoot(0x%X)", Load<ACPI_HID_DEVICE_PATH>(node).UID);
    case NodeKind::PCI: return Format("Pci(0x%X,0x%X)", data[1], data[0]);
    case NodeKind::USB: return Format("USB(0x%X,0x%X)", data[0], data[1]);
    case NodeKind::SATA: {
      const auto sata = Load<SATA_DEVICE_PATH>(node);
      return Format("Sata(0x%X,0x%X,0x%X)", sata.HBAPortNumber, sata.PortMultiplierPortNumber, sata.Lun);
    }
    case NodeKind::NVME: return Format("NVMe(0x%X,00-00-00-00-00-00-00-00)", Load<uint32_t>(data));
    case NodeKind::HARD_DRIVE: {
      const auto drive = Load<HARDDRIVE_DEVICE_PATH>(node);
      return Format("HD(%u,GPT,", drive.PartitionNumber) + GuidText(drive.Signature) +
             Format(",0x%lX,0x%lX)", drive.PartitionStart, drive.PartitionSize);
    }
    case NodeKind::FILE: return NameInFileNode(node);
    case NodeKind::HARDWARE_VENDOR: return u"VenHw(" + GuidText(data) + u")";
    case NodeKind::VOLUME_FILE: return u"FvFile(" + GuidText(data) + u")";
    case NodeKind::VOLUME: return u"Fv(" + GuidText(data) + u")";
    default: return Format("Path(%u,%u)", node[0], node[1]);
  }
}

char16_t* GiveText(const std::u16string& text) {
  char16_t* result;
  GivePoolCopy(Terminated(text), &result);
  return result;
}

char16_t* ConvertNode(const void* node, BOOLEAN, BOOLEAN) {
  return node ? GiveText(NodeText(static_cast<const uint8_t*>(node))) : nullptr;
}

char16_t* ConvertPath(const void* path, BOOLEAN, BOOLEAN) {
  if (!path) return nullptr;
  std::u16string text;
  for (auto node = static_cast<const uint8_t*>(path); !IsEndNode(node); node += NodeSize(node)) {
    text += (text.empty() ? u"" : u"/") + NodeText(node);
  }
  return GiveText(text);
}

}  // namespace

NodeKind KindOf(const uint8_t* node) { return static_cast<NodeKind>(node[0] << 8 | node[1]); }

size_t NodeSize(const uint8_t* node) {
  const size_t size = Load<EFI_DEVICE_PATH_PROTOCOL>(node).Length;
  if (size < NODE_HEADER_SIZE) Fail("a service was given a device path with a node of %zu bytes", size);
  return size;
}

bool IsEndNode(const uint8_t* node) { return node[0] == END_DEVICE_PATH_TYPE; }

std::span<const uint8_t> NodesOf(const void* path) {
  const auto start = static_cast<const uint8_t*>(path);
  const uint8_t* node = start;
  while (!IsEndNode(node)) node += NodeSize(node);
  return {start, node};
}

Bytes MakeNode(NodeKind kind, std::span<const uint8_t> data) {
  const auto code = static_cast<uint16_t>(kind);
  Bytes node;
  Append(node, BytesOf(EFI_DEVICE_PATH_PROTOCOL{static_cast<uint8_t>(code >> 8), static_cast<uint8_t>(code),
                                                static_cast<uint16_t>(NODE_HEADER_SIZE + data.size())}));
  Append(node, data);
  return node;
}

Bytes FileNode(std::u16string_view name) {
  const std::u16string text = Terminated(name);
  return MakeNode(NodeKind::FILE, BytesAt(text.data(), text.size() * sizeof(char16_t)));
}

Bytes PciDeviceNodes(uint8_t device) {
  Bytes nodes = MakeNode(NodeKind::ACPI, BytesOf(uint64_t{PCI_ROOT_HID}));
  Append(nodes, MakeNode(NodeKind::PCI, Bytes{0, device}));
  return nodes;
}

Bytes MakePath(std::initializer_list<std::span<const uint8_t>> nodes) {
  Bytes path;
  for (const auto part : nodes) Append(path, part);
  Append(path, BytesOf(END_DEVICE_PATH));
  return path;
}

std::u16string FileNameOf(const uint8_t* nodes) {
  std::u16string name;
  for (; !IsEndNode(nodes); nodes += NodeSize(nodes)) {
    if (KindOf(nodes) != NodeKind::FILE) return {};
    const std::u16string part = NameInFileNode(nodes);
    name += (name.ends_with(u'\\') || part.starts_with(u'\\') ? u"" : u"\\") + part;
  }
  return name;
}

void InstallDevicePathToText() {
  Bind<ConvertNode>(toText.ConvertDeviceNodeToText);
  Bind<ConvertPath>(toText.ConvertDevicePathToText);
  Install(nullptr, toText.GUID, &toText);
}

}  // namespace sandbox
