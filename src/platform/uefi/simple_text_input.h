// Keyboard input, with and without the shift state.
#pragma once

#include "platform/uefi/base.h"

enum ScanCode : uint16_t {
  SCAN_NULL,
  SCAN_UP,
  SCAN_DOWN,
  SCAN_RIGHT,
  SCAN_LEFT,
  SCAN_HOME,
  SCAN_END,
  SCAN_INSERT,
  SCAN_DELETE,
  SCAN_PAGE_UP,
  SCAN_PAGE_DOWN,
  SCAN_F1,
  SCAN_F2,
  SCAN_F3,
  SCAN_F4,
  SCAN_F5,
  SCAN_F6,
  SCAN_F7,
  SCAN_F8,
  SCAN_F9,
  SCAN_F10,
  SCAN_F11,
  SCAN_F12,
  SCAN_ESC,
};

constexpr char16_t CHAR_BACKSPACE = 0x08;
constexpr char16_t CHAR_TAB = 0x09;
constexpr char16_t CHAR_LINEFEED = 0x0A;
constexpr char16_t CHAR_CARRIAGE_RETURN = 0x0D;

constexpr uint32_t EFI_SHIFT_STATE_VALID = 0x80000000;
constexpr uint32_t EFI_RIGHT_SHIFT_PRESSED = 0x01;
constexpr uint32_t EFI_LEFT_SHIFT_PRESSED = 0x02;
constexpr uint32_t EFI_RIGHT_CONTROL_PRESSED = 0x04;
constexpr uint32_t EFI_LEFT_CONTROL_PRESSED = 0x08;
constexpr uint32_t EFI_RIGHT_ALT_PRESSED = 0x10;
constexpr uint32_t EFI_LEFT_ALT_PRESSED = 0x20;
constexpr uint32_t EFI_RIGHT_LOGO_PRESSED = 0x40;
constexpr uint32_t EFI_LEFT_LOGO_PRESSED = 0x80;
constexpr uint32_t EFI_MENU_KEY_PRESSED = 0x100;
constexpr uint32_t EFI_SYS_REQ_PRESSED = 0x200;

constexpr uint8_t EFI_TOGGLE_STATE_VALID = 0x80;
constexpr uint8_t EFI_SCROLL_LOCK_ACTIVE = 0x01;
constexpr uint8_t EFI_NUM_LOCK_ACTIVE = 0x02;
constexpr uint8_t EFI_CAPS_LOCK_ACTIVE = 0x04;

struct EFI_INPUT_KEY {
  uint16_t ScanCode;
  char16_t UnicodeChar;
};

struct EFI_KEY_STATE {
  uint32_t KeyShiftState;
  uint8_t KeyToggleState;
};

struct EFI_KEY_DATA {
  EFI_INPUT_KEY Key;
  EFI_KEY_STATE KeyState;
};
static_assert(sizeof(EFI_KEY_DATA) == 12);

struct EFI_SIMPLE_TEXT_INPUT_PROTOCOL {
  static constexpr EFI_GUID GUID = Guid("387477C1-69C7-11D2-8E39-00A0C969723B");

  EFI_STATUS(EFIAPI* Reset)(EFI_SIMPLE_TEXT_INPUT_PROTOCOL* self, BOOLEAN extendedVerification);
  EFI_STATUS(EFIAPI* ReadKeyStroke)(EFI_SIMPLE_TEXT_INPUT_PROTOCOL* self, EFI_INPUT_KEY* key);
  EFI_EVENT WaitForKey;
};

using EFI_KEY_NOTIFY_FUNCTION = EFI_STATUS(EFIAPI*)(EFI_KEY_DATA* key);

struct EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL {
  static constexpr EFI_GUID GUID = Guid("DD9E7534-7762-4698-8C14-F58517A625AA");

  EFI_STATUS(EFIAPI* Reset)(EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL* self, BOOLEAN extendedVerification);
  EFI_STATUS(EFIAPI* ReadKeyStrokeEx)(EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL* self, EFI_KEY_DATA* key);
  EFI_EVENT WaitForKeyEx;
  EFI_STATUS(EFIAPI* SetState)(EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL* self, uint8_t* toggleState);
  EFI_STATUS(EFIAPI* RegisterKeyNotify)
  (EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL* self, EFI_KEY_DATA* key, EFI_KEY_NOTIFY_FUNCTION notify, void** handle);
  EFI_STATUS(EFIAPI* UnregisterKeyNotify)(EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL* self, void* handle);
};
