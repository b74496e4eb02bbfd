// Device paths. Nodes are byte-aligned, so every structure here is packed.
#pragma once

#include "platform/uefi/base.h"

// Defines the binary nodes that, laid end to end, spell out how the firmware reaches a device, a
// file or a boot entry. A node opens with EFI_DEVICE_PATH_PROTOCOL, whose type and subtype tell
// which larger structure to read it as. Length leads from one node to the next until IsEnd holds.
// Subtypes are grouped under their type, and the same number recurs between groups: 0x01 is
// HW_PCI_DP under hardware but MSG_ATAPI_DP under messaging.
constexpr uint8_t HARDWARE_DEVICE_PATH = 0x01;
constexpr uint8_t HW_PCI_DP = 0x01;
constexpr uint8_t HW_MEMMAP_DP = 0x03;
constexpr uint8_t HW_VENDOR_DP = 0x04;
constexpr uint8_t HW_CONTROLLER_DP = 0x05;

constexpr uint8_t ACPI_DEVICE_PATH = 0x02;
constexpr uint8_t ACPI_DP = 0x01;

constexpr uint8_t MESSAGING_DEVICE_PATH = 0x03;
constexpr uint8_t MSG_ATAPI_DP = 0x01;
constexpr uint8_t MSG_SCSI_DP = 0x02;
constexpr uint8_t MSG_FIBRECHANNEL_DP = 0x03;
constexpr uint8_t MSG_1394_DP = 0x04;
constexpr uint8_t MSG_USB_DP = 0x05;
constexpr uint8_t MSG_I2O_DP = 0x06;
constexpr uint8_t MSG_INFINIBAND_DP = 0x09;
constexpr uint8_t MSG_VENDOR_DP = 0x0A;
constexpr uint8_t MSG_MAC_ADDR_DP = 0x0B;
constexpr uint8_t MSG_IPv4_DP = 0x0C;
constexpr uint8_t MSG_IPv6_DP = 0x0D;
constexpr uint8_t MSG_UART_DP = 0x0E;
constexpr uint8_t MSG_USB_CLASS_DP = 0x0F;
constexpr uint8_t MSG_USB_WWID_DP = 0x10;
constexpr uint8_t MSG_DEVICE_LOGICAL_UNIT_DP = 0x11;
constexpr uint8_t MSG_SATA_DP = 0x12;
constexpr uint8_t MSG_ISCSI_DP = 0x13;
constexpr uint8_t MSG_NVME_NAMESPACE_DP = 0x17;

constexpr uint8_t MEDIA_DEVICE_PATH = 0x04;
constexpr uint8_t MEDIA_HARDDRIVE_DP = 0x01;
constexpr uint8_t MEDIA_CDROM_DP = 0x02;
constexpr uint8_t MEDIA_VENDOR_DP = 0x03;
constexpr uint8_t MEDIA_FILEPATH_DP = 0x04;
constexpr uint8_t MEDIA_PIWG_FW_FILE_DP = 0x06;
constexpr uint8_t MEDIA_PIWG_FW_VOL_DP = 0x07;

constexpr uint8_t BBS_DEVICE_PATH = 0x05;
constexpr uint8_t BBS_BBS_DP = 0x01;
constexpr uint8_t BBS_DRIVE_DP = 0x09;

constexpr uint8_t END_DEVICE_PATH_TYPE = 0x7F;
// Closes one instance of a path that holds several, so more nodes follow it.
constexpr uint8_t END_INSTANCE_DEVICE_PATH_SUBTYPE = 0x01;
constexpr uint8_t END_ENTIRE_DEVICE_PATH_SUBTYPE = 0xFF;

#pragma pack(push, 1)
// The next node lies Length bytes past the start of this one, whatever sizeof its structure is. A
// Length below the four header bytes is malformed, and zero would keep a walk on the same node.
struct EFI_DEVICE_PATH_PROTOCOL {
  static constexpr EFI_GUID GUID = Guid("09576E91-6D3F-11D2-8E39-00A0C969723B");

  uint8_t Type;
  uint8_t SubType;
  uint16_t Length;  // Of the whole node, this header included.

  constexpr bool Is(uint8_t type, uint8_t subType) const { return Type == type && SubType == subType; }
  // False for the end of an instance (0x7F, 0x01), so a walk that stops here passes through all
  // instances of the path.
  constexpr bool IsEnd() const { return Is(END_DEVICE_PATH_TYPE, END_ENTIRE_DEVICE_PATH_SUBTYPE); }
};

struct PCI_DEVICE_PATH {
  EFI_DEVICE_PATH_PROTOCOL Header;
  uint8_t Function;
  uint8_t Device;
};

struct VENDOR_DEVICE_PATH {
  EFI_DEVICE_PATH_PROTOCOL Header;
  EFI_GUID VendorGuid;
};

struct ACPI_HID_DEVICE_PATH {
  EFI_DEVICE_PATH_PROTOCOL Header;
  uint32_t HID;
  uint32_t UID;
};

struct USB_DEVICE_PATH {
  EFI_DEVICE_PATH_PROTOCOL Header;
  uint8_t ParentPortNumber;
  uint8_t InterfaceNumber;
};

struct USB_CLASS_DEVICE_PATH {
  EFI_DEVICE_PATH_PROTOCOL Header;
  uint16_t VendorId;
  uint16_t ProductId;
  uint8_t DeviceClass;
  uint8_t DeviceSubClass;
  uint8_t DeviceProtocol;
};

// Followed by the serial number, which need not be terminated.
struct USB_WWID_DEVICE_PATH {
  // The fixed fields end at byte 10, so a node with Length 26 has 16 bytes left, which is eight
  // UTF-16 characters of serial number.
  EFI_DEVICE_PATH_PROTOCOL Header;
  uint16_t InterfaceNumber;
  uint16_t VendorId;
  uint16_t ProductId;
};

struct SATA_DEVICE_PATH {
  EFI_DEVICE_PATH_PROTOCOL Header;
  uint16_t HBAPortNumber;
  uint16_t PortMultiplierPortNumber;
  uint16_t Lun;
};

struct NVME_NAMESPACE_DEVICE_PATH {
  EFI_DEVICE_PATH_PROTOCOL Header;
  uint32_t NamespaceId;
  uint64_t NamespaceUuid;
};

struct HARDDRIVE_DEVICE_PATH {
  EFI_DEVICE_PATH_PROTOCOL Header;
  uint32_t PartitionNumber;
  uint64_t PartitionStart;
  uint64_t PartitionSize;
  // SignatureType says how to read it: a GPT partition's GUID fills all 16 bytes, an MBR disk
  // signature just the first four.
  uint8_t Signature[16];
  uint8_t MBRType;
  uint8_t SignatureType;
};
// 4 + 4 + 8 + 8 + 16 + 1 + 1 = 42. Unpacked, the eight-byte alignment would pad it to 48.
static_assert(sizeof(HARDDRIVE_DEVICE_PATH) == 42);

struct MEDIA_FW_VOL_FILEPATH_DEVICE_PATH {
  EFI_DEVICE_PATH_PROTOCOL Header;
  EFI_GUID FvFileName;
};

// Followed by an 8-bit description.
struct BBS_BBS_DEVICE_PATH {
  EFI_DEVICE_PATH_PROTOCOL Header;
  uint16_t DeviceType;
  uint16_t StatusFlag;
};

// The platform's node for a drive that an option ROM serves.
struct BBS_DRIVE_DEVICE_PATH {
  EFI_DEVICE_PATH_PROTOCOL Header;
  uint8_t Bus;
  uint8_t Device;
  uint8_t Function;
  uint8_t DriveNumber;
};
#pragma pack(pop)

// Terminates a path that is being built. Its Length is 4, since no data follows the header.
constexpr EFI_DEVICE_PATH_PROTOCOL END_DEVICE_PATH = {END_DEVICE_PATH_TYPE, END_ENTIRE_DEVICE_PATH_SUBTYPE,
                                                      sizeof(EFI_DEVICE_PATH_PROTOCOL)};

struct EFI_DEVICE_PATH_TO_TEXT_PROTOCOL {
  static constexpr EFI_GUID GUID = Guid("8B843E20-8132-4852-90CC-551A4E4A7F1C");

  char16_t*(EFIAPI* ConvertDeviceNodeToText)(const EFI_DEVICE_PATH_PROTOCOL* node, BOOLEAN displayOnly,
                                             BOOLEAN allowShortcuts);
  // The text comes from pool memory, and the caller has to free it.
  char16_t*(EFIAPI* ConvertDevicePathToText)(const EFI_DEVICE_PATH_PROTOCOL* path, BOOLEAN displayOnly,
                                             BOOLEAN allowShortcuts);
};
