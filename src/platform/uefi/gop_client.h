// A driver that draws into a window of the setup screen, such as an on-screen keyboard. Setup gives it the graphics
// output and the pointer service to use. All positions are screen coordinates.
#pragma once

#include <cstddef>

#include "platform/uefi/graphics_output.h"
#include "platform/uefi/pointer_cursor.h"

enum class GopClientInputMode : uint32_t { OFF = 0, DIGITS = 1, FULL = 3 };

// The reserved members are the client's own, and are never called from here.
struct GopClientProtocol {
  static constexpr EFI_GUID GUID = Guid("96FD60F3-0BC8-4A11-84F1-2EB1CB5BA5A3");

  EFI_STATUS(EFIAPI* ClientStart)(GopClientProtocol* self);
  void* reservedAfterStart[2];
  EFI_STATUS(EFIAPI* ClientActivate)(GopClientProtocol* self);
  EFI_STATUS(EFIAPI* ClientStop)(GopClientProtocol* self);
  void* reservedAfterStop[2];
  EFI_STATUS(EFIAPI* ClientSetInputMode)(GopClientProtocol* self, GopClientInputMode mode);
  EFI_STATUS(EFIAPI* ClientGetSize)(GopClientProtocol* self, uint32_t* width, uint32_t* height);
  EFI_STATUS(EFIAPI* ClientSetPosition)(GopClientProtocol* self, uint32_t zero, uint32_t y, uint32_t x);
  EFI_STATUS(EFIAPI* ClientGetPosition)(GopClientProtocol* self, uint32_t zero, uint32_t* y, uint32_t* x);
  // Null takes the pointer away.
  EFI_STATUS(EFIAPI* ClientSetPointer)(GopClientProtocol* self, PointerCursorProtocol* pointer);
  // 0 while the client is not drawing.
  uint8_t active;
  EFI_STATUS(EFIAPI* ClientRelease)(GopClientProtocol* self);
  EFI_STATUS(EFIAPI* ClientRegisterGop)(GopClientProtocol* self, EFI_GRAPHICS_OUTPUT_PROTOCOL* graphics, bool given);
  void* reservedAfterRegisterGop;
  // Copies width x height pixels into the caller's buffer.
  EFI_STATUS(EFIAPI* ClientGetPicture)(GopClientProtocol* self, EFI_GRAPHICS_OUTPUT_BLT_PIXEL** buffer);
};
static_assert(offsetof(GopClientProtocol, ClientActivate) == 24 &&
              offsetof(GopClientProtocol, ClientSetInputMode) == 56);
static_assert(offsetof(GopClientProtocol, active) == 96 && offsetof(GopClientProtocol, ClientGetPicture) == 128);
