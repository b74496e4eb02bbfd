// What elements and controls tell each other: pointer events, notifications and observer masks.
#pragma once

#include <cstdint>

class CElement;

struct PointerEvent {
  // Relative to the element that the input manager addressed. They stay so while the event bubbles to its ancestors.
  int x = 0;
  int y = 0;
  CElement* target = nullptr;  // the element under the pointer, if any
};

// Sent up the tree, to the nearest ancestor that has a control.
enum Notification : uint32_t {
  NOTIFY_RELAYOUT = 3,
  NAV_LEFT = 0x9006,
  NAV_RIGHT = 0x9007,
  NAV_UP = 0x9008,
  NAV_DOWN = 0x9009,
  NOTIFY_REVEAL_CURRENT = 0x900C,  // scroll the application's current focus element into view
  NAV_TAB = 0x900D,
  NOTIFY_COLLAPSE_ALL = 0x900E,
  NOTIFY_EXPAND_ALL = 0x900F,
  NAV_PAGE_UP = 0x9010,
  NAV_PAGE_DOWN = 0x9011,
  NAV_HOME = 0x9012,
  NAV_END = 0x9013,
  NOTIFY_FOCUS_GAINED = 0x10001,
  NOTIFY_FOCUS_LOST = 0x10002,
  NOTIFY_POINTER_ENTER = 0x10003,
  NOTIFY_POINTER_LEAVE = 0x10004,
  NOTIFY_POPUP_CLOSED = 0x10009,
};

// An observer is triggered when its mask shares any bit with the raised one. The last two overlap the others on
// purpose: the containers observe RELAYOUT and count on hearing of content and Y changes too.
using ElementEventMask = uint32_t;
constexpr ElementEventMask ELEMENT_EVENT_X = 0x01;
constexpr ElementEventMask ELEMENT_EVENT_Y = 0x02;
constexpr ElementEventMask ELEMENT_EVENT_WIDTH = 0x04;
constexpr ElementEventMask ELEMENT_EVENT_HEIGHT = 0x08;
constexpr ElementEventMask ELEMENT_EVENT_CONTENT = 0x10;
constexpr ElementEventMask ELEMENT_EVENT_FRONT = ELEMENT_EVENT_CONTENT | ELEMENT_EVENT_X;
constexpr ElementEventMask ELEMENT_EVENT_RELAYOUT = ELEMENT_EVENT_CONTENT | ELEMENT_EVENT_Y;
