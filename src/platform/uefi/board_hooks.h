// What a board's other drivers offer so that they are called at power-on and around a boot.
#pragma once

#include "platform/uefi/base.h"

// Signalled once the power-on screen is up and there is a console input.
inline constexpr EFI_GUID ConsoleInReadyGroupGuid = Guid("1BB13967-8B24-411B-9828-18D285A9CC4D");
// Names the hand-off block whose first byte, unless 0, asks for setup.
inline constexpr EFI_GUID EnterSetupHobGuid = Guid("A18C3C9D-2818-463F-9D76-A9A4B67C7984");

struct PostKeyHookProtocol {
  static constexpr EFI_GUID GUID = Guid("C7D5F90C-142D-4378-9CEA-50999C883913");

  void* Unused;
  // At every poll of the post keys.
  EFI_STATUS(EFIAPI* Poll)(PostKeyHookProtocol* self, UINTN argument);
};

struct BootHookProtocol {
  static constexpr EFI_GUID GUID = Guid("A33319B5-8EE1-45E0-8C9F-809F5B0902CC");

  void(EFIAPI* BeforeBoot)();
  void(EFIAPI* AfterBoot)();
};

struct LegacyPlacement {
  uint64_t address;
  uint64_t length;
};

// Its GUID is also the vendor of the "Exitflag" variable.
struct ExitflagProtocol {
  static constexpr EFI_GUID GUID = Guid("01FA319E-C36C-4F19-9D9D-D0290DBEE928");

  void* Unused;
  EFI_STATUS(EFIAPI* CopyToLegacyRegion)(const void* data, UINTN alignment, UINTN length, LegacyPlacement* placement);
};

struct PendingResetProtocol {
  static constexpr EFI_GUID GUID = Guid("6CECD5BB-28B5-479A-9532-699B9A0912DE");

  uint8_t pending;
  uint64_t resetType;
};
static_assert(offsetof(PendingResetProtocol, resetType) == 8);
