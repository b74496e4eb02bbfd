#include "post/boot/legacy_names.h"

#include "engine/hii/hii_strings.h"
#include "engine/support/device_paths.h"
#include "engine/support/print.h"
#include "engine/support/strings.h"
#include "platform/byte_reader.h"
#include "platform/firmware.h"
#include "platform/uefi/block_io.h"
#include "post/boot/drive_names.h"
#include "strings/boot.h"

namespace {

using Node = EFI_DEVICE_PATH_PROTOCOL;

constexpr size_t MAX_NAME_LENGTH = 50;
constexpr std::u16string_view UNKNOWN_PART = u"Unknown";

// A little-endian number in a messaging node; a size of 0 is no field.
struct Field {
  uint8_t offset = 0;
  uint8_t size = 0;
};

struct LinkName {
  uint8_t subType;
  uint16_t stringId;
  Field first = {};
  Field second = {};
};

constexpr LinkName LINK_NAMES[] = {
    {MSG_SCSI_DP, STR_LINK_SCSI, {4, 2}, {6, 2}},
    {MSG_FIBRECHANNEL_DP, STR_LINK_FIBRE_CHANNEL, {8, 8}, {16, 8}},
    {MSG_1394_DP, STR_LINK_1394},
    {MSG_USB_DP, STR_LINK_USB, {4, 1}},
    {MSG_I2O_DP, STR_LINK_I2O, {4, 4}},
    {MSG_INFINIBAND_DP, STR_LINK_INFINIBAND, {40, 8}},
    {MSG_VENDOR_DP, STR_LINK_VENDOR},
    {MSG_IPv4_DP, STR_LINK_IPV4, {12, 2}},
    {MSG_IPv6_DP, STR_LINK_IPV6, {36, 2}},
    {MSG_UART_DP, STR_LINK_UART, {8, 8}},
    {MSG_DEVICE_LOGICAL_UNIT_DP, STR_LINK_LOGICAL_UNIT, {4, 1}},
    {MSG_SATA_DP, STR_LINK_SATA, {4, 2}},
    {MSG_ISCSI_DP, STR_LINK_ISCSI, {8, 8}},
};
constexpr Field ATAPI_CHANNEL = {4, 1}, ATAPI_DRIVE = {5, 1}, USB_CLASS = {8, 1};

uint64_t ReadField(const Node& node, Field field) {
  uint64_t value = 0;
  for (size_t i = field.size; i-- > 0;) {
    value = value << 8 | ReadAt<uint8_t>(DevicePathNodeBytes(node), field.offset + i);
  }
  return value;
}

// Table entries 1 to 16 are the two drives of each IDE channel.
bool IsSataDrive(uint16_t bbsIndex, std::span<const HDD_INFO> channels) {
  constexpr size_t SATA_CAPABILITIES_WORD = 76;
  constexpr uint16_t NOT_REPORTED = 0xFFFF, SATA_SPEEDS = 0x06;
  const size_t drive = bbsIndex - size_t{1};
  if (drive / 2 >= channels.size()) return false;
  const uint16_t capabilities = channels[drive / 2].IdentifyDrive[drive % 2][SATA_CAPABILITIES_WORD];
  return capabilities != NOT_REPORTED && (capabilities & SATA_SPEEDS) != 0;
}

std::optional<std::u16string> GetAtapiName(const Node& node, bool sata) {
  constexpr uint16_t POSITIONS[] = {STR_PRIMARY_MASTER, STR_PRIMARY_SLAVE, STR_SECONDARY_MASTER, STR_SECONDARY_SLAVE};
  const uint64_t position = ReadField(node, ATAPI_CHANNEL) * 2 + ReadField(node, ATAPI_DRIVE);
  if (sata) return Format(GetHiiString(STR_SATA_POSITION), position);
  if (position >= std::size(POSITIONS)) return std::nullopt;
  return GetHiiString(POSITIONS[position]);
}

std::u16string GetUsbClassName(const Node& node) {
  constexpr uint64_t PHYSICAL = 5, MASS_STORAGE = 8;
  const uint64_t usbClass = ReadField(node, USB_CLASS);
  uint16_t id = STR_LINK_USB_CLASS;
  if (usbClass == PHYSICAL) id = STR_LINK_USB_PHYSICAL;
  if (usbClass == MASS_STORAGE) id = STR_LINK_USB_STORAGE;
  return Format(GetHiiString(id), usbClass);
}

std::u16string GetMacName(const Node& node) {
  constexpr size_t ETHERNET_ADDRESS_SIZE = 6;
  ByteReader reader(DevicePathNodeBytes(node).subspan(sizeof(Node)));
  std::u16string address;
  for (uint8_t byte : reader.ReadBytes(ETHERNET_ADDRESS_SIZE))
    address += Format(address.empty() ? u"%02X" : u":%02X", byte);
  return Format(GetHiiString(STR_LINK_MAC), address);
}

std::optional<std::u16string> GetLinkName(const Node& node, bool sata) {
  if (node.SubType == MSG_ATAPI_DP) return GetAtapiName(node, sata);
  if (node.SubType == MSG_USB_CLASS_DP) return GetUsbClassName(node);
  if (node.SubType == MSG_MAC_ADDR_DP) return GetMacName(node);
  const auto* link = std::ranges::find(LINK_NAMES, node.SubType, &LinkName::subType);
  if (link == std::end(LINK_NAMES)) return std::nullopt;
  return Format(GetHiiString(link->stringId), ReadField(node, link->first), ReadField(node, link->second));
}

std::u16string GetTypeName(uint16_t deviceType) {
  switch (deviceType) {
    case BBS_FLOPPY: return GetHiiString(STR_BBS_FLOPPY);
    case BBS_HARD_DISK: return GetHiiString(STR_BBS_HARD_DISK);
    case BBS_CDROM: return GetHiiString(STR_BBS_CDROM);
    case BBS_USB: return GetHiiString(STR_BBS_USB);
    case BBS_EMBEDDED_NETWORK: return GetHiiString(STR_BBS_NETWORK);
    case BBS_BEV: return GetHiiString(STR_BBS_BEV);
    default: return std::u16string(UNKNOWN_PART);
  }
}

std::u16string GetBbsDeviceName(const BbsInfo& info, const BBS_TABLE& entry, uint16_t bbsIndex) {
  if (auto description = GetBbsDescription(entry, MAX_NAME_LENGTH)) return *description;
  const auto link = GetDevicePathDisplayName(entry.DeviceHandle, bbsIndex, info.channels);
  return Format(u"%s %s", link ? *link : UNKNOWN_PART, GetTypeName(entry.DeviceType));
}

// A drive behind an option ROM has no handle of its own in the table, but a block device that names its entry.
const Node* FindBbsDevicePath(const BBS_TABLE& entry) {
  for (EFI_HANDLE handle : LocateHandles(EFI_BLOCK_IO_PROTOCOL::GUID)) {
    const Node* path = HandleProtocol<Node>(handle);
    const auto* drive =
        DevicePathNodeAs<BBS_DRIVE_DEVICE_PATH>(FindDevicePathNode(path, BBS_DEVICE_PATH, BBS_DRIVE_DP));
    if (drive && drive->Bus == entry.Bus && drive->Device == entry.Device && drive->Function == entry.Function &&
        drive->DriveNumber == entry.AssignedDriveNumber) {
      return path;
    }
  }
  return nullptr;
}

// The slot takes the place of a port label such as "P3:".
std::u16string WithSlot(std::u16string_view name, std::u16string_view slot) {
  const bool hasPort = name.size() > 2 && name[0] == u'P' && name[2] == u':';
  return hasPort ? Format(u"%s%s", slot, name.substr(2)) : Format(u"%s: %s", slot, name);
}

}  // namespace

std::u16string GetLegacyDeviceName(const BbsInfo& info, uint16_t bbsIndex) {
  const BBS_TABLE* entry = info.Entry(bbsIndex);
  if (!entry) return std::u16string(UNKNOWN_PART);
  const Node* path = GetBbsEntryPath(*entry);
  if (!path && entry->DeviceType != BBS_CDROM) path = FindBbsDevicePath(*entry);
  const DriveSlotAndSize drive = GetDriveSlotAndSize(path);

  std::u16string name = GetBbsDeviceName(info, *entry, bbsIndex);
  if (drive.slots.first || drive.slots.second) name = WithSlot(name, drive.slots.second ? u"M2" : u"M1");
  if (drive.sizeText.empty()) return name.substr(0, MAX_NAME_LENGTH);
  return Format(u"%s %s ", WithoutTrailingSpaces(name), drive.sizeText).substr(0, MAX_NAME_LENGTH - 1);
}

std::optional<std::u16string> GetDevicePathDisplayName(EFI_HANDLE device, uint16_t bbsIndex,
                                                       std::span<const HDD_INFO> channels) {
  std::optional<std::u16string> result;
  for (const Node* node : DevicePathNodes(device ? HandleProtocol<Node>(device) : nullptr)) {
    if (node->Type != MESSAGING_DEVICE_PATH) continue;
    if (auto name = GetLinkName(*node, IsSataDrive(bbsIndex, channels))) result = name->substr(0, MAX_NAME_LENGTH);
  }
  return result;
}
