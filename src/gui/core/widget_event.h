// How a widget reports to its owner: one callback, given the owner's context, an event code and what goes with it.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <variant>

#include "gui/core/typed_value.h"
#include "post/keys/key_actions.h"

// The base of whatever an owner binds a widget to (a menu item, an enclosing widget). The owner casts it back.
struct WidgetContext {};

// Keys are reported with their action code as the event code, so an unused Enter arrives as EVENT_CLICK and an unused
// Escape as EVENT_CANCEL. The pages rely on that.
enum WidgetEventCode : uint32_t {
  EVENT_GROUP_FOCUS = 3,  // a group's child gained the focus (no extra) or lost it (the number 3)
  EVENT_CLICK = 9,        // activated, or a value was committed
  EVENT_CANCEL = 13,
  EVENT_REFRESH = 23,        // a timer's tick (no extra), REFRESH_PAUSE or REFRESH_RESUME
  EVENT_FOCUS_IN = 26,       // the number 1
  EVENT_FOCUS_OUT = 27,      // the number 0
  EVENT_HOVER = 28,          // the pointer entered; the number 0
  EVENT_HOVER_END = 29,      // the pointer left, or a click is about to be reported; the number 1
  EVENT_ITEM_FOCUSED = 30,   // a setup page tells which item has the focus; FocusedItem
  EVENT_EDIT_BEGIN = 31,     // an edit box is about to change its text
  EVENT_FOCUS_REQUEST = 32,  // a text item was clicked and asks for its row to be focused
  EVENT_HIGHLIGHT = 33,      // the keys moved an option list's highlight; the row's index
};

constexpr WidgetEventCode EventForKey(ActionCode action) { return static_cast<WidgetEventCode>(action); }

// Goes with the EVENT_CLICK of a button that its focus activates, when the pointer also clicks it.
constexpr uint32_t CLICK_AFTER_FOCUS = 1;

// The numbers that go with EVENT_REFRESH while a date or time editor is open.
constexpr uint32_t REFRESH_PAUSE = 3001;
constexpr uint32_t REFRESH_RESUME = 3002;

// A key that no widget of a page used. The owner may set *handled.
struct UnusedKey {
  bool* handled;
};

// A key typed into a password field, before it is taken. The owner may change it; 0 or REFUSED refuses it.
struct PasswordKey {
  static constexpr char16_t REFUSED = 0x2000;

  char16_t* character;
};

struct FocusedItem {
  WidgetContext* context;
};

// A uint32_t is a row index or one of the small numbers above. A TypedValue is the new value that a widget commits.
using EventExtra = std::variant<std::monostate, uint32_t, TypedValue, UnusedKey, PasswordKey, FocusedItem>;

struct WidgetEvent {
  WidgetContext* context = nullptr;
  WidgetEventCode code = EVENT_CLICK;
  EventExtra extra = {};

  bool HasExtra() const { return !std::holds_alternative<std::monostate>(extra); }
  // Null when the extra is something else.
  template <typename T>
  const T* Extra() const {
    return std::get_if<T>(&extra);
  }
  const TypedValue* Value() const { return Extra<TypedValue>(); }
  // The plain number, or the low half of a committed one.
  std::optional<uint32_t> Number() const {
    if (const uint32_t* number = Extra<uint32_t>()) return *number;
    if (Value() && Value()->IsNumber()) return static_cast<uint32_t>(Value()->AsNumber());
    return std::nullopt;
  }
};

using WidgetCallback = std::function<void(const WidgetEvent&)>;
