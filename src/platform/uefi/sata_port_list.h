// The ports of the platform's AHCI driver, and the ATA commands that secure erase sends through them. The records are
// that driver's own; only what is used here has a name.
#pragma once

#include <array>
#include <cstddef>

#include "platform/uefi/device_path.h"

enum AtaCommand : uint8_t {
  ATA_IDENTIFY_DEVICE = 0xEC,
  ATA_SECURITY_SET_PASSWORD = 0xF1,
  ATA_SECURITY_ERASE_PREPARE = 0xF3,
  ATA_SECURITY_ERASE_UNIT = 0xF4,
  ATA_SECURITY_DISABLE_PASSWORD = 0xF6,
};

using AtaIdentifyWords = std::array<uint16_t, 256>;
constexpr size_t ATA_WORD_ERASE_TIME = 89;
constexpr size_t ATA_WORD_SECURITY = 128;
constexpr size_t ATA_WORD_ROTATION_RATE = 217;
constexpr uint16_t ATA_NOT_ROTATING = 1;

// The bits of ATA_WORD_SECURITY.
constexpr uint16_t ATA_SECURITY_SUPPORTED = 1 << 0;
constexpr uint16_t ATA_SECURITY_ENABLED = 1 << 1;
constexpr uint16_t ATA_SECURITY_LOCKED = 1 << 2;
constexpr uint16_t ATA_SECURITY_FROZEN = 1 << 3;

// The data of the security commands.
struct AtaSecurityBlock {
  uint16_t control;  // 0: the user password, and a normal erase
  std::array<char, 32> password;
  uint8_t reserved[478];
};
static_assert(sizeof(AtaSecurityBlock) == 512);

struct [[gnu::packed]] AtaCommandBlock {
  void* buffer;
  uint64_t length;
  uint8_t reserved1[7];
  AtaCommand command;
  uint8_t reserved2[25];
};
static_assert(sizeof(AtaCommandBlock) == 49 && offsetof(AtaCommandBlock, command) == 23);

enum AtaDirection : uint8_t { ATA_DATA_IN = 0, ATA_DATA_OUT = 1 };

struct SataPort;

struct SataPortMethods {
  void* reserved1[20];
  EFI_STATUS(EFIAPI* DataCommand)(SataPort* port, AtaCommandBlock* block, AtaDirection direction);
  void* reserved2;
  EFI_STATUS(EFIAPI* NonDataCommand)(SataPort* port, AtaCommandBlock* block, UINTN blockSize);
};
static_assert(offsetof(SataPortMethods, DataCommand) == 160 && offsetof(SataPortMethods, NonDataCommand) == 176);

struct SataPortLink {
  SataPortLink* next;  // null in the last
};

struct SataPort {
  static constexpr uint8_t DEVICE_READY = 4;
  static constexpr uint32_t KIND_DISK = 0;

  uint8_t reserved1[8];
  uint8_t index;
  uint8_t reserved2[2];
  uint8_t deviceType;
  uint8_t reserved3[12];
  uint32_t kind;
  uint8_t reserved4[820];
  const SataPortMethods* methods;
  const EFI_DEVICE_PATH_PROTOCOL* devicePath;
  uint8_t reserved5[56];
  SataPortLink link;

  static SataPort* Of(SataPortLink* link) {
    return reinterpret_cast<SataPort*>(reinterpret_cast<uint8_t*>(link) - offsetof(SataPort, link));
  }
};
static_assert(offsetof(SataPort, deviceType) == 11 && offsetof(SataPort, kind) == 24 &&
              offsetof(SataPort, methods) == 848 && offsetof(SataPort, link) == 920);

struct SataPortListProtocol {
  static constexpr EFI_GUID GUID = Guid("B2FA4764-3B6E-43D3-91DF-87D15A3E5668");

  uint8_t reserved[88];
  SataPortLink head;
};
