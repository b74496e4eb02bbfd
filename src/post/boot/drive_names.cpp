#include "post/boot/drive_names.h"

#include <array>

#include "engine/support/controller_name.h"
#include "engine/support/nvram.h"
#include "engine/support/print.h"
#include "platform/firmware.h"
#include "platform/hardware.h"
#include "platform/uefi/block_io.h"
#include "platform/uefi/disk_info.h"
#include "platform/uefi/simple_file_system.h"
#include "post/boot/boot_manager.h"
#include "post/boot/boot_options.h"
#include "post/boot/boot_paths.h"
#include "post/boot/legacy_bios.h"
#include "post/post_pages.h"
#include "post/post_session.h"

namespace {

using Node = EFI_DEVICE_PATH_PROTOCOL;

constexpr uint32_t UNKNOWN_BLOCK_SIZE = 0xFFFF;
constexpr unsigned MEGABYTE_SHIFT = 20;
constexpr size_t MAX_DRIVE_NAME_LENGTH = 99;

// Two straps tell whether the M.2 slots, which share their lanes, are in use.
enum class Strap { None, A, B };

bool ReadStrapA() {
  constexpr uint64_t GPIO_REGISTER = 0xFED816D0;
  constexpr uint32_t PIN_HIGH = 1 << 16;
  return (MmioRead32(GPIO_REGISTER) & PIN_HIGH) == 0;
}

bool ReadStrapB() {
  constexpr uint16_t INDEX_PORT = 0x2E, DATA_PORT = 0x2F;
  constexpr uint8_t ENTRY_KEY[] = {0x87, 0x01, 0x55, 0x55};
  constexpr uint8_t DEVICE_SELECT = 0x07, GPIO_DEVICE = 7, GPIO_INPUTS = 0xC9, PIN_HIGH = 1 << 3;
  constexpr uint8_t CONFIGURE_CONTROL = 0x02, LEAVE_CONFIGURATION = 0x02;
  for (uint8_t byte : ENTRY_KEY) IoWrite8(INDEX_PORT, byte);
  IoWrite8(INDEX_PORT, DEVICE_SELECT);
  IoWrite8(DATA_PORT, GPIO_DEVICE);
  IoWrite8(INDEX_PORT, GPIO_INPUTS);
  const uint8_t inputs = IoRead8(DATA_PORT);
  IoWrite8(INDEX_PORT, CONFIGURE_CONTROL);
  IoWrite8(DATA_PORT, LEAVE_CONFIGURATION);
  return (inputs & PIN_HIGH) == 0;
}

// The PCI functions behind which an M.2 slot lies, by processor generation.
struct SlotBridge {
  std::array<uint8_t, 2> generations;
  uint8_t device;
  uint8_t function;
  Strap strap;
  bool DriveSlots::*slot;
};
constexpr SlotBridge SLOT_BRIDGES[] = {
    {{1, 1}, 0x11, 0, Strap::A, &DriveSlots::first},  //
    {{2, 5}, 1, 1, Strap::None, &DriveSlots::first},  //
    {{2, 5}, 8, 1, Strap::A, &DriveSlots::first},     //
    {{2, 5}, 3, 3, Strap::B, &DriveSlots::second},    //
    {{3, 4}, 1, 6, Strap::None, &DriveSlots::first},  //
    {{3, 4}, 8, 2, Strap::A, &DriveSlots::first},     //
    {{6, 6}, 1, 1, Strap::None, &DriveSlots::first},  //
    {{6, 6}, 8, 3, Strap::A, &DriveSlots::first},     //
    {{6, 6}, 3, 4, Strap::B, &DriveSlots::second},
};

const PCI_DEVICE_PATH* AsPciNode(const Node* node) {
  return node->Is(HARDWARE_DEVICE_PATH, HW_PCI_DP) ? DevicePathNodeAs<PCI_DEVICE_PATH>(node) : nullptr;
}

void NoteSlotBridge(const PCI_DEVICE_PATH& pci, DriveSlots& slots) {
  const uint8_t generation = CurrentPost().pages->GetCpuGeneration();
  for (const SlotBridge& bridge : SLOT_BRIDGES) {
    if (bridge.device != pci.Device || bridge.function != pci.Function) continue;
    if (bridge.generations[0] != generation && bridge.generations[1] != generation) continue;
    if (bridge.strap == Strap::None || (bridge.strap == Strap::A ? ReadStrapA() : ReadStrapB())) {
      slots.*bridge.slot = true;
    }
  }
}

// An NVMe drive has its size shown as an ATA one has, or its entry alone in the list would read without one.
bool IsDriveNode(const Node& node) {
  return node.Is(MESSAGING_DEVICE_PATH, MSG_ATAPI_DP) || node.Is(MESSAGING_DEVICE_PATH, MSG_USB_DP) ||
         node.Is(MESSAGING_DEVICE_PATH, MSG_SATA_DP) || node.Is(MESSAGING_DEVICE_PATH, MSG_NVME_NAMESPACE_DP) ||
         node.Is(BBS_DEVICE_PATH, BBS_DRIVE_DP);
}

std::u16string GetSizeText(const Node* path) {
  EFI_HANDLE handle = LocatePathHandle(EFI_BLOCK_IO_PROTOCOL::GUID, path);
  const std::optional<uint64_t> megabytes = handle ? GetDiskMegabytes(handle) : std::nullopt;
  return megabytes ? Format(u" (%ldMB) ", *megabytes) : u"";
}

enum class ControllerKind { Unknown, Sata, Other, FirstSlot };

ControllerKind GetControllerKind(const PCI_DEVICE_PATH& pci) {
  const auto is = [&](uint8_t device, uint8_t function) { return pci.Device == device && pci.Function == function; };
  switch (CurrentPost().pages->GetCpuGeneration()) {
    case 1: return is(0x11, 0) ? ControllerKind::FirstSlot : ControllerKind::Sata;
    case 2:
    case 5: return is(0, 0) ? ControllerKind::Other : is(0, 2) ? ControllerKind::FirstSlot : ControllerKind::Sata;
    case 3:
    case 4:
    case 6: return is(0, 0) ? ControllerKind::FirstSlot : ControllerKind::Sata;
    default: return ControllerKind::Sata;
  }
}

struct DrivePort {
  std::optional<uint32_t> port;
  ControllerKind kind = ControllerKind::Unknown;
  DriveSlots slots;
};

// In IDE mode the controller's function 5 has the last two of the six ports.
std::optional<uint32_t> GetPort(const PCI_DEVICE_PATH& pci, const Node& link, uint32_t channel, uint32_t device) {
  constexpr uint32_t SATA_PORTS = 8, IDE_PORTS = 6, SECOND_IDE_FUNCTION = 5;
  const bool ide = link.SubType == MSG_ATAPI_DP;
  const uint32_t port = ide ? channel + 2 * (device + (pci.Function == SECOND_IDE_FUNCTION ? 2 : 0)) : channel;
  return port < (ide ? IDE_PORTS : SATA_PORTS) ? std::optional(port) : std::nullopt;
}

DrivePort GetDrivePortNumber(EFI_HANDLE disk) {
  DrivePort result;
  const PCI_DEVICE_PATH* controller = nullptr;
  const Node* link = nullptr;
  for (const Node* node : DevicePathNodes(HandleProtocol<Node>(disk))) {
    if (node->Type == MESSAGING_DEVICE_PATH) link = node;
    const PCI_DEVICE_PATH* pci = AsPciNode(node);
    if (!pci) continue;
    controller = pci;
    if (pci->Device == 1 && (pci->Function == 1 || pci->Function == 6)) result.slots.first = true;
    if (pci->Device == 3 && (pci->Function == 3 || pci->Function == 4)) result.slots.second = true;
  }
  auto* info = HandleProtocol<EFI_DISK_INFO_PROTOCOL>(disk);
  uint32_t channel = 0, device = 0;
  if (!controller || !link || !info || IsError(info->WhichIde(info, &channel, &device))) return result;
  result.kind = GetControllerKind(*controller);
  result.port = GetPort(*controller, *link, channel, device);
  return result;
}

std::u16string GetLegacyDriveName(EFI_HANDLE disk) {
  const Node* path = HandleProtocol<Node>(disk);
  for (const BBS_TABLE& entry : GetBbsInfo().table) {
    if (path && GetBbsEntryPath(entry) == path) return GetBbsDescription(entry, MAX_DRIVE_NAME_LENGTH).value_or(u"");
  }
  return {};
}

std::u16string GetDriveName(EFI_HANDLE disk) {
  const std::u16string name = WithoutTrailingSpaces(GetDeviceControllerName(disk).value_or(u""));
  return name.empty() ? GetLegacyDriveName(disk) : name.substr(0, MAX_DRIVE_NAME_LENGTH);
}

// The platform's forms own these two settings; under either, the port numbers do not match the board's labels.
bool PortNamesSwitchedOff() {
  constexpr size_t SWITCH_OFFSETS[] = {247, 607};
  const PoolBuffer setup = GetVariableAlloc(u"Setup", SetupVariableGuid);
  return std::ranges::any_of(SWITCH_OFFSETS, [&](size_t offset) { return ReadAt<uint8_t>(setup, offset) == 1; });
}

}  // namespace

DriveSlotAndSize GetDriveSlotAndSize(const Node* path) {
  DriveSlotAndSize result;
  for (const Node* node : DevicePathNodes(path)) {
    if (const PCI_DEVICE_PATH* pci = AsPciNode(node)) NoteSlotBridge(*pci, result.slots);
    if (IsDriveNode(*node)) result.sizeText = GetSizeText(path);
    if (!result.sizeText.empty()) break;
  }
  return result;
}

EFI_HANDLE GetWholeDiskHandle(EFI_HANDLE handle) {
  if (!IsPartition(handle)) return handle;
  std::vector<const Node*> nodes = DevicePathNodes(HandleProtocol<Node>(handle));
  while (nodes.size() > 1) {
    nodes.pop_back();
    DevicePath shorter;
    for (const Node* node : nodes) shorter.Append(*node);
    EFI_HANDLE parent = LocatePathHandle(EFI_BLOCK_IO_PROTOCOL::GUID, shorter);
    if (parent && !IsPartition(parent)) return parent;
  }
  return handle;
}

std::optional<uint64_t> GetDiskMegabytes(EFI_HANDLE handle) {
  const auto* disk = HandleProtocol<EFI_BLOCK_IO_PROTOCOL>(GetWholeDiskHandle(handle));
  if (!disk || !disk->Media->MediaPresent || disk->Media->BlockSize == UNKNOWN_BLOCK_SIZE) return std::nullopt;
  return (disk->Media->LastBlock + 1) * disk->Media->BlockSize >> MEGABYTE_SHIFT;
}

std::optional<std::u16string> BuildBootOptionPortName(const Node* shortPath, std::u16string_view description) {
  const std::optional<DevicePath> path = ExpandHardDrivePath(shortPath);
  if (!path) return std::nullopt;
  if (!LocatePathHandle(EFI_SIMPLE_FILE_SYSTEM_PROTOCOL::GUID, *path)) {
    return Format(u"%s (Drive not present)", description);
  }
  EFI_HANDLE partition = LocatePathHandle(EFI_BLOCK_IO_PROTOCOL::GUID, *path);
  EFI_HANDLE disk = partition ? GetWholeDiskHandle(partition) : nullptr;
  if (disk == partition) return std::nullopt;

  const std::u16string name = GetDriveName(disk);
  const DrivePort drive = PortNamesSwitchedOff() ? DrivePort{} : GetDrivePortNumber(disk);
  if (drive.kind == ControllerKind::Sata && drive.port) {
    return Format(u"%s (P%d: %s)", description, *drive.port + 1, name);
  }
  const bool inFirstSlot = drive.slots.first || drive.kind == ControllerKind::FirstSlot;
  if (inFirstSlot || drive.slots.second) {
    const int slot = inFirstSlot ? 1 : 2;
    return name.empty() ? Format(u"M%d: %s", slot, description) : Format(u"%s (M%d: %s)", description, slot, name);
  }
  return name.empty() ? std::u16string(description) : Format(u"%s (%s)", description, name);
}

EFI_STATUS RenameHardDriveBootOptions() {
  for (BootOption& option : CurrentBootManager().bootOptions) {
    if (auto name = BuildBootOptionPortName(option.Path(), option.description)) option.description = std::move(*name);
  }
  return EFI_SUCCESS;
}

std::u16string WithoutTrailingSpaces(std::u16string_view text) {
  return std::u16string(text.substr(0, text.find_last_not_of(u' ') + 1));
}
