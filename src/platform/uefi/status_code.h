// Progress, error and debug reports to the platform.
#pragma once

#include "platform/uefi/base.h"

constexpr uint32_t EFI_PROGRESS_CODE = 1;
constexpr uint32_t EFI_ERROR_CODE = 2;
constexpr uint32_t EFI_DEBUG_CODE = 3;
constexpr uint32_t EFI_ERROR_MINOR = 0x40000000;
constexpr uint32_t EFI_ERROR_MAJOR = 0x80000000;

struct EFI_STATUS_CODE_DATA {
  uint16_t HeaderSize;
  uint16_t Size;
  EFI_GUID Type;
};

enum EFI_STRING_TYPE : uint32_t { EfiStringAscii, EfiStringUnicode, EfiStringToken };

struct EFI_STATUS_CODE_STRING_DATA {
  static constexpr EFI_GUID GUID = Guid("92D11080-496F-4D95-BE7E-037488382B0A");

  EFI_STATUS_CODE_DATA DataHeader;
  EFI_STRING_TYPE StringType;
  const void* String;
  uint64_t TokenPadding;  // The string shares a union with a handle and a token.
};
static_assert(offsetof(EFI_STATUS_CODE_STRING_DATA, String) == 24);

struct EFI_STATUS_CODE_PROTOCOL {
  static constexpr EFI_GUID GUID = Guid("D2B2B828-0826-48A7-B3DF-983C006024F0");

  EFI_STATUS(EFIAPI* ReportStatusCode)
  (uint32_t type, uint32_t value, uint32_t instance, const EFI_GUID* caller, const EFI_STATUS_CODE_DATA* data);
};
