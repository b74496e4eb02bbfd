// The platform's keyboard interface on the console-in handle: one record per key, with its modifiers.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/uefi/base.h"

struct KeyCodeData {
  // In toggleState: the record may tell of no more than a change of modifiers.
  static constexpr uint8_t PARTIAL_REPORT = 0x40;

  uint16_t scanCode;
  char16_t character;
  uint32_t shiftState;
  uint8_t toggleState;
  uint32_t driverFields[2];  // The input driver's own; carried along unchanged.

  // Which key of the keyboard it was, whatever the layout makes of it.
  uint32_t PhysicalKey() const { return driverFields[0]; }
  bool IsModifierOnly() const { return (toggleState & PARTIAL_REPORT) != 0 && scanCode == 0 && character == 0; }
};
static_assert(sizeof(KeyCodeData) == 20 && offsetof(KeyCodeData, driverFields) == 12);

struct KeyCodeInputProtocol {
  static constexpr EFI_GUID GUID = {0x0ADFB62D, 0xFF74, 0x484C, {0x89, 0x44, 0xF8, 0x5C, 0x4B, 0xEA, 0x87, 0xA8}};

  EFI_STATUS(EFIAPI* Reset)(KeyCodeInputProtocol* self, bool extendedVerification);
  // EFI_NOT_READY when no key is waiting.
  EFI_STATUS(EFIAPI* ReadKey)(KeyCodeInputProtocol* self, KeyCodeData* key);
  EFI_EVENT WaitForKey;
};
