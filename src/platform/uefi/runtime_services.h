// The runtime services table.
#pragma once

#include "platform/uefi/base.h"

constexpr EFI_GUID EFI_GLOBAL_VARIABLE = Guid("8BE4DF61-93CA-11D2-AA0D-00E098032B8C");

constexpr uint32_t EFI_VARIABLE_NON_VOLATILE = 0x01;
constexpr uint32_t EFI_VARIABLE_BOOTSERVICE_ACCESS = 0x02;
constexpr uint32_t EFI_VARIABLE_RUNTIME_ACCESS = 0x04;
constexpr uint32_t EFI_VARIABLE_TIME_BASED_AUTHENTICATED_WRITE_ACCESS = 0x20;
constexpr uint32_t EFI_VARIABLE_APPEND_WRITE = 0x40;

// The usual combinations: non-volatile, boot-service access, runtime access.
constexpr uint32_t VARIABLE_BS = EFI_VARIABLE_BOOTSERVICE_ACCESS;
constexpr uint32_t VARIABLE_BS_RT = VARIABLE_BS | EFI_VARIABLE_RUNTIME_ACCESS;
constexpr uint32_t VARIABLE_NV_BS = VARIABLE_BS | EFI_VARIABLE_NON_VOLATILE;
constexpr uint32_t VARIABLE_NV_BS_RT = VARIABLE_BS_RT | EFI_VARIABLE_NON_VOLATILE;

// Attributes inside a Boot#### or Driver#### variable.
constexpr uint32_t LOAD_OPTION_ACTIVE = 0x01;
constexpr uint32_t LOAD_OPTION_HIDDEN = 0x08;

enum EFI_RESET_TYPE : uint32_t { EfiResetCold, EfiResetWarm, EfiResetShutdown, EfiResetPlatformSpecific };

struct EFI_TIME_CAPABILITIES {
  uint32_t Resolution;
  uint32_t Accuracy;
  BOOLEAN SetsToZero;
};

struct EFI_RUNTIME_SERVICES {
  EFI_TABLE_HEADER Hdr;
  EFI_STATUS(EFIAPI* GetTime)(EFI_TIME* time, EFI_TIME_CAPABILITIES* capabilities);
  EFI_STATUS(EFIAPI* SetTime)(const EFI_TIME* time);
  EFI_STATUS(EFIAPI* GetWakeupTime)(BOOLEAN* enabled, BOOLEAN* pending, EFI_TIME* time);
  EFI_STATUS(EFIAPI* SetWakeupTime)(BOOLEAN enable, const EFI_TIME* time);
  void* SetVirtualAddressMap;
  void* ConvertPointer;
  EFI_STATUS(EFIAPI* GetVariable)
  (const char16_t* name, const EFI_GUID* guid, uint32_t* attributes, UINTN* size, void* data);
  EFI_STATUS(EFIAPI* GetNextVariableName)(UINTN* nameSize, char16_t* name, EFI_GUID* guid);
  EFI_STATUS(EFIAPI* SetVariable)
  (const char16_t* name, const EFI_GUID* guid, uint32_t attributes, UINTN size, const void* data);
  EFI_STATUS(EFIAPI* GetNextHighMonotonicCount)(uint32_t* count);
  void(EFIAPI* ResetSystem)(EFI_RESET_TYPE type, EFI_STATUS status, UINTN dataSize, const void* data);
  void* UpdateCapsule;
  void* QueryCapsuleCapabilities;
  EFI_STATUS(EFIAPI* QueryVariableInfo)
  (uint32_t attributes, uint64_t* storageSize, uint64_t* remainingSize, uint64_t* variableSize);
};
static_assert(sizeof(EFI_RUNTIME_SERVICES) == 136);
