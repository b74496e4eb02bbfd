// The scalar types, status codes and GUIDs on which every UEFI declaration stands.
#pragma once

#include <cstddef>
#include <cstdint>

// The calling convention of every function that firmware calls or that we call in firmware.
#define EFIAPI __attribute__((ms_abi))

using UINTN = uint64_t;
using INTN = int64_t;
// Not bool: other drivers may store any non-zero byte in it.
using BOOLEAN = uint8_t;
using EFI_STATUS = uint64_t;
using EFI_HANDLE = void*;
using EFI_EVENT = void*;
using EFI_TPL = uint64_t;
using EFI_LBA = uint64_t;
using EFI_PHYSICAL_ADDRESS = uint64_t;

// The top bit alone separates errors from success and warnings, so EFI_LOAD_ERROR is
// 0x8000000000000001.
constexpr EFI_STATUS EFI_ERROR_BIT = 1ull << 63;
// False for warnings too; a caller that cares about them must compare with EFI_SUCCESS.
constexpr bool IsError(EFI_STATUS status) { return (status & EFI_ERROR_BIT) != 0; }

constexpr EFI_STATUS EFI_SUCCESS = 0;
constexpr EFI_STATUS EFI_LOAD_ERROR = EFI_ERROR_BIT | 1;
constexpr EFI_STATUS EFI_INVALID_PARAMETER = EFI_ERROR_BIT | 2;
constexpr EFI_STATUS EFI_UNSUPPORTED = EFI_ERROR_BIT | 3;
constexpr EFI_STATUS EFI_BAD_BUFFER_SIZE = EFI_ERROR_BIT | 4;
constexpr EFI_STATUS EFI_BUFFER_TOO_SMALL = EFI_ERROR_BIT | 5;
constexpr EFI_STATUS EFI_NOT_READY = EFI_ERROR_BIT | 6;
constexpr EFI_STATUS EFI_DEVICE_ERROR = EFI_ERROR_BIT | 7;
constexpr EFI_STATUS EFI_WRITE_PROTECTED = EFI_ERROR_BIT | 8;
constexpr EFI_STATUS EFI_OUT_OF_RESOURCES = EFI_ERROR_BIT | 9;
constexpr EFI_STATUS EFI_VOLUME_CORRUPTED = EFI_ERROR_BIT | 10;
constexpr EFI_STATUS EFI_VOLUME_FULL = EFI_ERROR_BIT | 11;
constexpr EFI_STATUS EFI_NO_MEDIA = EFI_ERROR_BIT | 12;
constexpr EFI_STATUS EFI_MEDIA_CHANGED = EFI_ERROR_BIT | 13;
constexpr EFI_STATUS EFI_NOT_FOUND = EFI_ERROR_BIT | 14;
constexpr EFI_STATUS EFI_ACCESS_DENIED = EFI_ERROR_BIT | 15;
constexpr EFI_STATUS EFI_NO_RESPONSE = EFI_ERROR_BIT | 16;
constexpr EFI_STATUS EFI_NO_MAPPING = EFI_ERROR_BIT | 17;
constexpr EFI_STATUS EFI_TIMEOUT = EFI_ERROR_BIT | 18;
constexpr EFI_STATUS EFI_NOT_STARTED = EFI_ERROR_BIT | 19;
constexpr EFI_STATUS EFI_ALREADY_STARTED = EFI_ERROR_BIT | 20;
constexpr EFI_STATUS EFI_ABORTED = EFI_ERROR_BIT | 21;
constexpr EFI_STATUS EFI_ICMP_ERROR = EFI_ERROR_BIT | 22;
constexpr EFI_STATUS EFI_TFTP_ERROR = EFI_ERROR_BIT | 23;
constexpr EFI_STATUS EFI_PROTOCOL_ERROR = EFI_ERROR_BIT | 24;
constexpr EFI_STATUS EFI_INCOMPATIBLE_VERSION = EFI_ERROR_BIT | 25;
constexpr EFI_STATUS EFI_SECURITY_VIOLATION = EFI_ERROR_BIT | 26;
constexpr EFI_STATUS EFI_CRC_ERROR = EFI_ERROR_BIT | 27;
constexpr EFI_STATUS EFI_END_OF_MEDIA = EFI_ERROR_BIT | 28;
// The numbers jump from 28 to 31 here. They are part of the interface with firmware, so they must
// not be closed up or renumbered.
constexpr EFI_STATUS EFI_END_OF_FILE = EFI_ERROR_BIT | 31;
constexpr EFI_STATUS EFI_INVALID_LANGUAGE = EFI_ERROR_BIT | 32;
constexpr EFI_STATUS EFI_COMPROMISED_DATA = EFI_ERROR_BIT | 33;
// Warnings reuse the low numbers without the top bit: 1 here is a different status from
// EFI_LOAD_ERROR.
constexpr EFI_STATUS EFI_WARN_UNKNOWN_GLYPH = 1;
constexpr EFI_STATUS EFI_WARN_DELETE_FAILURE = 2;
constexpr EFI_STATUS EFI_WARN_WRITE_FAILURE = 3;
constexpr EFI_STATUS EFI_WARN_BUFFER_TOO_SMALL = 4;

// The first three members are little-endian integers and Data4 is plain bytes, so the bytes in
// memory do not follow the order of the written form throughout.
struct EFI_GUID {
  uint32_t Data1;
  uint16_t Data2;
  uint16_t Data3;
  uint8_t Data4[8];

  constexpr bool operator==(const EFI_GUID&) const = default;
};
static_assert(sizeof(EFI_GUID) == 16);

// Never defined: a GUID literal that reaches it does not compile.
void MalformedGuidLiteral();

// Guid("8BE4DF61-93CA-11D2-AA0D-00E098032B8C"), checked while compiling.
consteval EFI_GUID Guid(const char (&text)[37]) {
  // Reads the given number of hex digits from position start; eight digits just fill the 32-bit
  // value.
  const auto hex = [&](int start, int digits) {
    uint32_t value = 0;
    for (int i = start; i < start + digits; ++i) {
      // Setting bit 0x20 turns a capital into its small letter, so both cases are accepted: 'E',
      // 0x45, becomes 'e', 0x65.
      const char letter = static_cast<char>(text[i] | 0x20);
      const bool isDigit = text[i] >= '0' && text[i] <= '9';
      if (!isDigit && (letter < 'a' || letter > 'f')) MalformedGuidLiteral();
      // For "8B" the value goes from 8 to 8 * 16 + 11 = 139, which is 0x8B.
      value = value * 16 + (isDigit ? text[i] - '0' : letter - 'a' + 10);
    }
    return value;
  };
  // The starts 0, 9 and 14 step over the dashes at 8 and 13.
  EFI_GUID guid{hex(0, 8), static_cast<uint16_t>(hex(9, 4)), static_cast<uint16_t>(hex(14, 4)), {}};
  // The first two bytes stand at 19 and 21. A dash at 23 shifts the others by one, so byte 2
  // starts at 20 + 4 = 24 and byte 7 at 34.
  for (int i = 0; i < 8; ++i) guid.Data4[i] = static_cast<uint8_t>(hex((i < 2 ? 19 : 20) + 2 * i, 2));
  return guid;
}

struct EFI_TIME {
  uint16_t Year;
  uint8_t Month;
  uint8_t Day;
  uint8_t Hour;
  uint8_t Minute;
  uint8_t Second;
  // Fills the gap that brings Nanosecond to offset 8.
  uint8_t Pad1;
  uint32_t Nanosecond;
  // Minutes between local time and UTC, or 2047 when the zone is not specified.
  int16_t TimeZone;
  uint8_t Daylight;
  uint8_t Pad2;
};
static_assert(sizeof(EFI_TIME) == 16);

struct EFI_TABLE_HEADER {
  uint64_t Signature;
  uint32_t Revision;
  uint32_t HeaderSize;
  // Covers HeaderSize bytes and is computed with this field set to 0.
  uint32_t CRC32;
  uint32_t Reserved;
};
