// The platform's pointer service: it gathers the pointing devices into one position on the screen and one button state.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/uefi/base.h"

// What the pointer is doing as of the last Update. The platform may report further codes, which mean no button.
enum class PointerButtonState : uint32_t {
  NONE = 0,
  RIGHT = 1,
  MIDDLE = 4,
  LEFT = 6,
  WHEEL_UP = 7,
  WHEEL_DOWN = 10,
};

// Arguments of SetCursorState and SetSpeed.
inline constexpr uint32_t POINTER_CURSOR_OFF = 0;
inline constexpr uint32_t POINTER_CURSOR_GRAPHICAL = 2;
inline constexpr uint32_t POINTER_SPEED_NORMAL = 3;

// The reserved members are the platform's own, and are never called from here.
struct PointerCursorProtocol {
  static constexpr EFI_GUID GUID = {0xC7A7030C, 0xC3D8, 0x45EE, {0xBE, 0xD9, 0x5D, 0x9E, 0x76, 0x76, 0x29, 0x53}};

  void* reservedBeforeUpdate;
  // Takes the devices' next report; GetPosition and GetButtonState then tell of it.
  EFI_STATUS(EFIAPI* Update)(PointerCursorProtocol* self);
  EFI_STATUS(EFIAPI* SetBounds)(PointerCursorProtocol* self, int32_t left, int32_t top, int32_t right, int32_t bottom);
  EFI_STATUS(EFIAPI* Start)(PointerCursorProtocol* self);
  EFI_STATUS(EFIAPI* Stop)(PointerCursorProtocol* self);
  void* reservedAfterStop;
  EFI_STATUS(EFIAPI* GetPosition)(PointerCursorProtocol* self, int32_t* x, int32_t* y, int32_t* buttons);
  void* reservedAfterGetPosition;
  EFI_STATUS(EFIAPI* SetSpeed)(PointerCursorProtocol* self, uint32_t speed);
  EFI_STATUS(EFIAPI* GetButtonState)(PointerCursorProtocol* self, PointerButtonState* state);
  void* reservedAfterGetButtonState[2];
  EFI_STATUS(EFIAPI* HideCursor)(PointerCursorProtocol* self);
  void* reservedAfterHideCursor[3];
  EFI_STATUS(EFIAPI* SetCursorState)(PointerCursorProtocol* self, uint32_t state);
  void* reservedAfterSetCursorState[2];
  // Nonzero while the user is working the pointer, when slow refreshes would make it stutter.
  uint8_t(EFIAPI* IsBusy)(PointerCursorProtocol* self);
  // Called once per pass of the message loop, with the caller's pointer adapter in place of the interface.
  void(EFIAPI* Service)(void* adapter);
};
static_assert(offsetof(PointerCursorProtocol, GetPosition) == 6 * sizeof(void*));
static_assert(offsetof(PointerCursorProtocol, HideCursor) == 12 * sizeof(void*));
static_assert(offsetof(PointerCursorProtocol, Service) == 20 * sizeof(void*));
