// Turns key records and text pointer events into the action codes that every dialog and widget works with.
#pragma once

#include <cstdint>

struct KeyCodeData;

enum ActionCode : uint32_t {
  ACTION_NONE = 0,
  ACTION_LEFT = 1,
  ACTION_RIGHT = 2,
  ACTION_UP = 3,
  ACTION_DOWN = 4,
  ACTION_PAGE_UP = 5,
  ACTION_PAGE_DOWN = 6,
  ACTION_TAB = 7,
  ACTION_SHIFT_TAB = 8,
  ACTION_ENTER = 9,
  ACTION_PLUS = 10,
  ACTION_MINUS = 11,
  ACTION_BACKSPACE = 12,
  ACTION_ESCAPE = 13,
  ACTION_ALPHA = 14,
  ACTION_DIGIT = 15,
  ACTION_SCROLL_UP = 16,
  ACTION_SCROLL_DOWN = 17,
  ACTION_HOME = 18,
  ACTION_END = 19,
  ACTION_CLICK = 20,
  ACTION_DRAG = 21,
  ACTION_POINTER_9 = 22,
  ACTION_SPACE = 24,
  ACTION_SCROLL_TO_END = 25,  // Private to the graphical front end: no key produces it.
};

enum TextPointerEvent : uint32_t {
  TEXT_POINTER_CANCEL = 1,
  TEXT_POINTER_CLICK = 2,
  TEXT_POINTER_ACTIVATE = 4,
  TEXT_POINTER_DRAG = 6,
  TEXT_POINTER_EVENT_9 = 9,
};

// A pointer event on the text screen, in cells.
struct TextPointerRecord {
  uint32_t row;
  uint32_t column;
  uint32_t event;
};

constexpr bool IsAsciiLetter(char16_t c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); }
constexpr bool IsPrintableAscii(char16_t c) { return c >= u' ' && c <= u'~'; }

// A table state that names both sides of a modifier accepts either side or both; every other bit must be equal.
bool MatchShiftState(uint32_t keyState, uint32_t tableState);

// Whether `key` is the key that a table row names.
bool MatchKey(const KeyCodeData& key, uint16_t scanCode, char16_t character, uint32_t shiftState);

// The handlers of the two mapping hooks. Callers go through MapKeyToActionHook and MapMouseToActionHook.
uint32_t MapKeyToAction(KeyCodeData* key);
uint32_t MapPointerToAction(const TextPointerRecord* pointer);
