#include "engine/health/short_path_text.h"

#include "engine/support/device_paths.h"
#include "engine/support/print.h"
#include "engine/support/strings.h"
#include "platform/byte_reader.h"

namespace {

constexpr size_t MAX_TEXT_LENGTH = 511;
constexpr uint8_t HW_PCCARD_DP = 0x02;
constexpr uint8_t INSTANCE_SEPARATOR_TYPE = 0xFF;
constexpr uint8_t SIGNATURE_TYPE_MBR = 1;
constexpr uint8_t SIGNATURE_TYPE_GUID = 2;

constexpr unsigned Kind(uint8_t type, uint8_t subType) { return type << 8 | subType; }

std::u16string HardDriveText(const HARDDRIVE_DEVICE_PATH& drive) {
  const uint32_t partition = drive.PartitionNumber;
  switch (drive.SignatureType) {
    case SIGNATURE_TYPE_MBR: return Format(u"HD(Part%d,Sig%08X)", partition, ReadAt<uint32_t>(drive.Signature, 0));
    case SIGNATURE_TYPE_GUID: return Format(u"HD(Part%d,Sig%g)", partition, ReadAt<EFI_GUID>(drive.Signature, 0));
    default: return Format(u"HD(Part%d,MBRType=%02x,SigType=%02x)", partition, drive.MBRType, drive.SignatureType);
  }
}

// The fields that a node is too short for read as zero.
std::u16string NodeText(const EFI_DEVICE_PATH_PROTOCOL& node) {
  if (node.Type == ACPI_DEVICE_PATH || node.Type == END_DEVICE_PATH_TYPE) return {};
  if (node.Type == INSTANCE_SEPARATOR_TYPE) return u"|";
  const ByteSpan bytes = DevicePathNodeBytes(node);
  ByteReader data(bytes);
  data.Skip(sizeof(node));
  switch (Kind(node.Type, node.SubType)) {
    case Kind(HARDWARE_DEVICE_PATH, HW_PCI_DP): {
      const auto pci = ReadAt<PCI_DEVICE_PATH>(bytes, 0);
      return Format(u"PCI(%X|%X)\\", pci.Device, pci.Function);
    }
    case Kind(HARDWARE_DEVICE_PATH, HW_PCCARD_DP): return Format(u"Pccard(Socket %x)\\", data.Read<uint8_t>());
    case Kind(HARDWARE_DEVICE_PATH, HW_VENDOR_DP): return Format(u"VenHw(%g)\\", data.Read<EFI_GUID>());
    case Kind(MESSAGING_DEVICE_PATH, MSG_ATAPI_DP): {
      const auto secondary = data.Read<uint8_t>();
      return Format(u"ATA(%s,%s)\\", secondary ? u"Sec" : u"Pri", data.Read<uint8_t>() ? u"Sl" : u"Ma");
    }
    case Kind(MESSAGING_DEVICE_PATH, MSG_SCSI_DP): {
      const auto target = data.Read<uint16_t>();
      return Format(u"SCSI(%x,%x)\\", target, data.Read<uint16_t>());
    }
    case Kind(MESSAGING_DEVICE_PATH, MSG_USB_DP): {
      const auto usb = ReadAt<USB_DEVICE_PATH>(bytes, 0);
      return Format(u"USB(%x,%x)\\", usb.ParentPortNumber, usb.InterfaceNumber);
    }
    case Kind(MESSAGING_DEVICE_PATH, MSG_VENDOR_DP): return Format(u"VenMsg(%g)\\", data.Read<EFI_GUID>());
    case Kind(MEDIA_DEVICE_PATH, MEDIA_HARDDRIVE_DP): return HardDriveText(ReadAt<HARDDRIVE_DEVICE_PATH>(bytes, 0));
    case Kind(MEDIA_DEVICE_PATH, MEDIA_CDROM_DP): return Format(u"CDROM(Entry%x)\\", data.Read<uint32_t>());
    case Kind(MEDIA_DEVICE_PATH, MEDIA_VENDOR_DP): return Format(u"VenMedia(%g)\\", data.Read<EFI_GUID>());
    case Kind(MEDIA_DEVICE_PATH, MEDIA_FILEPATH_DP): return Ucs2FromBytes(data.Rest()) + u'\\';
    default: return Format(u"DevicePath(Type %x, SubType %x)", node.Type, node.SubType);
  }
}

}  // namespace

std::u16string DevicePathToShortText(const EFI_DEVICE_PATH_PROTOCOL* path) {
  std::u16string text;
  for (const EFI_DEVICE_PATH_PROTOCOL* node : DevicePathNodes(path)) text += NodeText(*node);
  return text.substr(0, MAX_TEXT_LENGTH);
}
