// What is plugged into the SATA ports and the M.2 socket.
#include <algorithm>
#include <array>

#include "engine/support/device_paths.h"
#include "engine/support/print.h"
#include "pages/cpu/cpu_generation.h"
#include "pages/run_state.h"
#include "pages/system_info/drive_identity.h"
#include "pages/system_info/pci_devices.h"
#include "pages/system_info/providers.h"
#include "platform/firmware.h"
#include "platform/uefi/board_info.h"
#include "platform/uefi/disk_info.h"

namespace {

constexpr size_t M2_PORT = 6;
constexpr uint8_t SUBCLASS_IDE = 1;
constexpr uint8_t SUBCLASS_RAID = 4;
// Generation 1 has its SATA controller on the root bus.
constexpr PciAddress GEN1_SATA_CONTROLLER = {0, 17, 0};

struct StorageState {
  std::array<std::u16string, STORAGE_PORTS> texts;
};

std::u16string SataPortName(size_t port) { return Format(u"SATA6G_%d", port + 1); }
std::u16string PortName(size_t port) { return port == M2_PORT ? u"M.2" : SataPortName(port); }

std::u16string DriveText(size_t port, const AtaIdentifyWords& drive) {
  if (IsAtaPacketDevice(drive)) return LabeledText(SataPortName(port), AtaModel(drive) + u" ATAPI");
  return LabeledText(PortName(port), Format(u"%s (%s)", AtaModel(drive), CapacityText(AtaCapacity(drive))));
}

// Nothing for a chipset whose ports we cannot name.
std::optional<PciAddress> FindChipsetSataController() {
  constexpr uint32_t CHIPSETS[] = {0x43B01022, 0x43B11022, 0x43B21022, 0x43B31022, 0x43C61022};
  constexpr PciAddress BRIDGES[] = {{0, 2, 1}, {0, 2, 2}, {0, 2, 3}, {0, 2, 4}, {0, 2, 5}, {0, 1, 1},
                                    {0, 1, 2}, {0, 1, 3}, {0, 1, 4}, {0, 1, 5}, {0, 1, 6}, {0, 1, 7}};
  const auto* chipset = LocateProtocol<ChipsetInfoProtocol>();
  if (!chipset || std::ranges::count(CHIPSETS, chipset->deviceId) == 0 || chipset->bridgeIndex >= std::size(BRIDGES)) {
    return std::nullopt;
  }
  return FunctionBelow(BRIDGES[chipset->bridgeIndex], 1);
}

struct SataController {
  PciAddress address;
  std::optional<uint32_t> m2Channel = {};
};

SataController CpuSataController(PciAddress bridge) {
  switch (GetCpuGeneration()) {
    case 1: return {GEN1_SATA_CONTROLLER, 1};
    case 3: return {FunctionBelow(bridge, 0), 1};
    case 6: return {FunctionBelow(bridge, 0), 5};
    default: return {FunctionBelow(bridge, 2), 3};
  }
}

std::optional<size_t> PortOf(EFI_DISK_INFO_PROTOCOL& disk, const SataController& controller, uint8_t pciFunction) {
  constexpr uint8_t SECOND_IDE_FUNCTION = 5;
  const uint8_t mode = PciConfigRead8(controller.address, PCI_SUBCLASS);
  uint32_t channel = 0, device = 0;
  if (mode == SUBCLASS_RAID || IsError(disk.WhichIde(&disk, &channel, &device))) return std::nullopt;
  size_t port = channel == controller.m2Channel ? M2_PORT : channel;
  if (mode == SUBCLASS_IDE) {
    port = device + 2 * size_t{channel};
    if (port == 1 || port == 2) port = 3 - port;
    if (pciFunction == SECOND_IDE_FUNCTION) port += 4;
  }
  return port < STORAGE_PORTS ? std::optional(port) : std::nullopt;
}

void NoteDrive(EFI_DISK_INFO_PROTOCOL& disk, const SataController& controller, uint8_t pciFunction) {
  const auto port = PortOf(disk, controller, pciFunction);
  AtaIdentifyWords drive = {};
  uint32_t size = sizeof(drive);
  if (!port || IsError(disk.Identify(&disk, &drive, &size))) return;
  RunState<StorageState>().texts[*port] = DriveText(*port, drive);
}

std::vector<const PCI_DEVICE_PATH*> PciNodesOf(const EFI_DEVICE_PATH_PROTOCOL* path) {
  std::vector<const PCI_DEVICE_PATH*> nodes;
  for (const EFI_DEVICE_PATH_PROTOCOL* node : DevicePathNodes(path)) {
    const auto* pci = DevicePathNodeAs<PCI_DEVICE_PATH>(node);
    if (pci && node->Is(HARDWARE_DEVICE_PATH, HW_PCI_DP)) nodes.push_back(pci);
  }
  return nodes;
}

bool IsAt(const PCI_DEVICE_PATH& node, PciAddress address) {
  return node.Device == address.device && node.Function == address.function;
}

}  // namespace

void BuildStorageTexts() {
  RunState<StorageState>().texts = {};
  const auto cpuBridge = FindCpuSataBridge();
  const auto chipsetBridge = FindChipsetBridge();
  if (!cpuBridge || !chipsetBridge) return;

  for (EFI_HANDLE handle : LocateHandles(EFI_DISK_INFO_PROTOCOL::GUID)) {
    auto* disk = HandleProtocol<EFI_DISK_INFO_PROTOCOL>(handle);
    const auto* path = HandleProtocol<EFI_DEVICE_PATH_PROTOCOL>(handle);
    const auto route = PciNodesOf(path);
    if (!disk || route.empty() || !FindDevicePathNode(path, MESSAGING_DEVICE_PATH, MSG_SATA_DP)) continue;

    if (IsAt(*route.front(), chipsetBridge->address)) {
      if (ReadChipsetId(path).separateController) continue;
      const auto controller = FindChipsetSataController();
      if (!controller) return;
      NoteDrive(*disk, {*controller}, route.back()->Function);
    } else if (IsAt(*route.front(), GetCpuGeneration() == 1 ? GEN1_SATA_CONTROLLER : cpuBridge->address)) {
      NoteDrive(*disk, CpuSataController(cpuBridge->address), route.back()->Function);
    }
  }
}

std::u16string GetStorageText(size_t port) {
  if (port >= STORAGE_PORTS) return {};
  const std::u16string& text = RunState<StorageState>().texts[port];
  return text.empty() ? LabeledText(PortName(port), NOT_AVAILABLE) : text;
}
