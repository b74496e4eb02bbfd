// The platform's switch between the text console and the graphical screen, and its lock on console input.
#pragma once

#include <cstdint>

#include "platform/uefi/base.h"

enum class ScreenMode : uint32_t { TEXT = 0, GRAPHICS = 1 };

struct ConsoleControlProtocol {
  static constexpr EFI_GUID GUID = {0xF42F7782, 0x012E, 0x4C12, {0x99, 0x56, 0x49, 0xF9, 0x43, 0x04, 0xF7, 0x21}};

  // The last two results are optional.
  EFI_STATUS(EFIAPI* GetMode)(ConsoleControlProtocol* self, ScreenMode* mode, bool* hasGraphics, bool* inputLocked);
  EFI_STATUS(EFIAPI* SetMode)(ConsoleControlProtocol* self, ScreenMode mode);
  // Holds keys back until the password has been typed.
  EFI_STATUS(EFIAPI* LockStdIn)(ConsoleControlProtocol* self, const char16_t* password);
};
