// Keystrokes for tests: `u'a'`, `key::F10`, `key::TAB.Shift()`.
#pragma once

#include <cstdint>

namespace sandbox {

struct Key {
  static constexpr uint32_t LEFT_SHIFT = 0x02, LEFT_CONTROL = 0x08, LEFT_ALT = 0x20;

  // Not explicit, so a plain character can stand where a Key is wanted, as in Machine::Type.
  constexpr Key(char16_t character) : character(character) {}
  static constexpr Key Scan(uint16_t code) {
    // A key has either a character or a scan code; the other one stays 0.
    Key key(0);
    key.scanCode = code;
    return key;
  }

  constexpr Key Shift() const { return With(LEFT_SHIFT); }
  constexpr Key Control() const { return With(LEFT_CONTROL); }
  constexpr Key Alt() const { return With(LEFT_ALT); }
  // Works on a copy and adds to the modifiers already there: key::TAB.Shift().Control() has the
  // shiftState 0x0A, and key::TAB itself is unchanged.
  constexpr Key With(uint32_t modifiers) const {
    Key key = *this;
    key.shiftState |= modifiers;
    return key;
  }

  uint16_t scanCode = 0;
  char16_t character = 0;
  uint32_t shiftState = 0;
  uint8_t toggleState = 0;
};

namespace key {
inline constexpr Key BACKSPACE = u'\b', TAB = u'\t', ENTER = u'\r', SPACE = u' ';
// The scan codes here run from 0x01 to 0x17 without a gap; ESC has the last one, after F12.
inline constexpr Key UP = Key::Scan(0x01), DOWN = Key::Scan(0x02), RIGHT = Key::Scan(0x03), LEFT = Key::Scan(0x04);
inline constexpr Key HOME = Key::Scan(0x05), END = Key::Scan(0x06), INSERT = Key::Scan(0x07), DELETE = Key::Scan(0x08);
inline constexpr Key PAGE_UP = Key::Scan(0x09), PAGE_DOWN = Key::Scan(0x0A), ESC = Key::Scan(0x17);
inline constexpr Key F1 = Key::Scan(0x0B), F2 = Key::Scan(0x0C), F3 = Key::Scan(0x0D), F4 = Key::Scan(0x0E);
inline constexpr Key F5 = Key::Scan(0x0F), F6 = Key::Scan(0x10), F7 = Key::Scan(0x11), F8 = Key::Scan(0x12);
inline constexpr Key F9 = Key::Scan(0x13), F10 = Key::Scan(0x14), F11 = Key::Scan(0x15), F12 = Key::Scan(0x16);
}  // namespace key

}  // namespace sandbox
