/*
 * Presents the emulator's SATA disks as if they hung on a chipset controller behind a PCI bridge.
 * InstallSataPorts picks out whole disks with media, makes up identify words from their size, and
 * publishes a new handle for each with a device path and disk information. The same facts, with
 * the disk's block access, collect in a list that SataDrives hands out; it is empty until then.
 */
#include "board/system/sata_ports.h"

#include <array>
#include <cstring>
#include <string>
#include <utility>

#include "board/chips/pci_slots.h"
#include "engine/support/device_paths.h"
#include "platform/firmware.h"
#include "platform/uefi/block_io.h"
#include "platform/uefi/board_info.h"
#include "platform/uefi/disk_info.h"

namespace board {
namespace {

AtaIdentifyWords Describe(const EFI_BLOCK_IO_MEDIA& media) {
  constexpr size_t MODEL = 27, MODEL_WORDS = 20, COMMAND_SETS = 83, SECTORS = 100, SECTOR_SIZE = 512;
  AtaIdentifyWords words = {};
  std::string model = "Virtual SATA SSD";
  model.resize(2 * MODEL_WORDS, ' ');
  // ATA strings keep the first character of a pair in the high byte: "Vi" becomes 0x5669. The
  // padding to 40 spaces out the rest of the field.
  for (size_t i = 0; i < MODEL_WORDS; ++i) words[MODEL + i] = model[2 * i] << 8 | model[2 * i + 1];
  // This bit announces 48-bit addresses, which go with the four-word sector count at word 100.
  words[COMMAND_SETS] = 1 << 10;
  // The count is in units of 512 bytes whatever the block size: 1000 blocks of 4096 bytes give
  // 8000 sectors.
  const uint64_t sectors = (media.LastBlock + 1) * media.BlockSize / SECTOR_SIZE;
  std::memcpy(&words[SECTORS], &sectors, sizeof(sectors));
  return words;
}

// The protocol is the base class, so the callbacks can cast the pointer they receive back to the
// port.
struct Port : EFI_DISK_INFO_PROTOCOL {
  Port(uint32_t number, const AtaIdentifyWords& words)
      : EFI_DISK_INFO_PROTOCOL{{}, OnInquiry, OnIdentify, OnSenseData, OnWhichIde}, number(number), words(words) {}

  static EFI_STATUS EFIAPI OnInquiry(EFI_DISK_INFO_PROTOCOL*, void*, uint32_t*) { return EFI_NOT_FOUND; }
  static EFI_STATUS EFIAPI OnSenseData(EFI_DISK_INFO_PROTOCOL*, void*, uint32_t*, uint8_t*) { return EFI_NOT_FOUND; }

  static EFI_STATUS EFIAPI OnIdentify(EFI_DISK_INFO_PROTOCOL* self, void* data, uint32_t* size) {
    // The size is set to the full length in either case, so a caller whose buffer was too small
    // learns how much to bring.
    if (std::exchange(*size, sizeof(AtaIdentifyWords)) < sizeof(AtaIdentifyWords)) return EFI_BUFFER_TOO_SMALL;
    std::memcpy(data, &static_cast<Port*>(self)->words, sizeof(AtaIdentifyWords));
    return EFI_SUCCESS;
  }

  static EFI_STATUS EFIAPI OnWhichIde(EFI_DISK_INFO_PROTOCOL* self, uint32_t* channel, uint32_t* device) {
    *channel = static_cast<Port*>(self)->number;
    *device = 0;
    return EFI_SUCCESS;
  }

  uint32_t number;
  AtaIdentifyWords words;
  DevicePath path;
};

DevicePath PortPath(PciAddress bridge, const SATA_DEVICE_PATH& link) {
  constexpr uint32_t PCI_ROOT = 0x0A0341D0, SIMULATED_ROOT = 1;
  constexpr EFI_DEVICE_PATH_PROTOCOL PCI_NODE = {HARDWARE_DEVICE_PATH, HW_PCI_DP, sizeof(PCI_DEVICE_PATH)};
  const ACPI_HID_DEVICE_PATH root = {{ACPI_DEVICE_PATH, ACPI_DP, sizeof(root)}, PCI_ROOT, SIMULATED_ROOT};
  const PCI_DEVICE_PATH rootPort = {PCI_NODE, bridge.function, bridge.device};
  const PCI_DEVICE_PATH controller = {PCI_NODE, CHIPSET_SATA_FUNCTION, 0};
  DevicePath path;
  // The order runs from the root to the drive. The SATA node is the disk's own, so its port number
  // agrees with OnWhichIde.
  for (const auto* node : {&root.Header, &rootPort.Header, &controller.Header, &link.Header}) path.Append(*node);
  return path;
}

ChipsetInfoProtocol chipset = {.deviceId = 0x43B01022};
std::vector<SataDrive> drives;

}  // namespace

void InstallSataPorts(uint8_t generation) {
  // The five ports of device 2 are counted first.
  const PciAddress bridge = ChipsetBridge(generation);
  // Functions count from 1, and the index from 0: function 3 of device 2 gives 2, while function 2
  // of another device gives 1 + 5 = 6.
  chipset.bridgeIndex = bridge.function - 1 + (bridge.device == 2 ? 0 : 5);
  EFI_HANDLE chipsetHandle = nullptr;
  InstallProtocol(chipsetHandle, &chipset);

  for (EFI_HANDLE drive : LocateHandles(EFI_BLOCK_IO_PROTOCOL::GUID)) {
    const EFI_BLOCK_IO_MEDIA& media = *HandleProtocol<EFI_BLOCK_IO_PROTOCOL>(drive)->Media;
    const auto* link = DevicePathNodeAs<SATA_DEVICE_PATH>(
        FindDevicePathNode(HandleProtocol<EFI_DEVICE_PATH_PROTOCOL>(drive), MESSAGING_DEVICE_PATH, MSG_SATA_DP));
    // A partition's path contains the SATA node of its disk too, so without this test the disk
    // would be listed again for each partition.
    if (!link || media.LogicalPartition || !media.MediaPresent) continue;
    // The port has to outlive this function, because the protocols installed below point into it.
    auto* port = new Port(link->HBAPortNumber, Describe(media));
    port->path = PortPath(bridge, *link);
    EFI_HANDLE handle = nullptr;
    InstallProtocol(handle, const_cast<EFI_DEVICE_PATH_PROTOCOL*>(port->path.get()));
    // The type is named so that the port is published as its base protocol.
    InstallProtocol<EFI_DISK_INFO_PROTOCOL>(handle, port);
    drives.push_back(
        {static_cast<uint8_t>(port->number), port->words, port->path, HandleProtocol<EFI_BLOCK_IO_PROTOCOL>(drive)});
  }
}

const std::vector<SataDrive>& SataDrives() { return drives; }

}  // namespace board
