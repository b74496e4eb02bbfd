#include "pages/system_info/pci_devices.h"

#include <algorithm>

#include "platform/firmware.h"
#include "post/boot/boot_paths.h"

namespace {

constexpr uint32_t CHIPSET_SATA_IDS[] = {0x43B51022, 0x43B61022, 0x43B71022, 0x43B81022, 0x43C81022, 0x43BD1022};
constexpr uint16_t CLASS_AHCI = 0x0106;
constexpr uint16_t CLASS_NVME = 0x0108;

}  // namespace

std::optional<PciAddress> LocationOf(EFI_PCI_IO_PROTOCOL& function) {
  UINTN segment = 0, bus = 0, device = 0, number = 0;
  if (IsError(function.GetLocation(&function, &segment, &bus, &device, &number))) return std::nullopt;
  return PciAddress{static_cast<uint8_t>(bus), static_cast<uint8_t>(device), static_cast<uint8_t>(number)};
}

ChipsetId ReadChipsetId(const EFI_DEVICE_PATH_PROTOCOL* path) {
  EFI_HANDLE handle = LocatePathHandle(EFI_PCI_IO_PROTOCOL::GUID, path);
  auto* function = handle ? HandleProtocol<EFI_PCI_IO_PROTOCOL>(handle) : nullptr;
  const auto address = function ? LocationOf(*function) : std::nullopt;
  if (!address) return {};
  const uint32_t id = PciConfigRead32(*address, PCI_VENDOR_ID);
  const uint16_t kind = PciConfigRead16(*address, PCI_SUBCLASS);
  const bool own = address->device == 0 && address->function == 1 && std::ranges::count(CHIPSET_SATA_IDS, id) != 0;
  return {id, !own && (kind == CLASS_AHCI || kind == CLASS_NVME)};
}
