// What a node of a menu tree stands for: where its value comes from and who hears its widget's events. A feature sets
// the members it needs and leaves the rest empty.
#pragma once

#include <functional>

#include "gui/core/widget.h"
#include "platform/ref.h"

struct MenuNode;
struct QuestionRecord;

// Counted, so that a handler may destroy the tree that called it.
struct MenuItem : RefCounted, WidgetContext {
  ~MenuItem() override;

  // Null once the node is gone.
  MenuNode* node = nullptr;
  // The engine question that the item shows or names. Its condition greys or hides the widget.
  QuestionRecord* question = nullptr;

  // ---- What the widget shows. These are asked again whenever the node is refreshed. ----

  // A string of the driver's own package, in the current language. `value` takes precedence.
  uint16_t textId = 0;
  // An empty value leaves the widget as it is. A list or popup select takes the index of its chosen row.
  std::function<TypedValue()> value;
  // Options, a range or length limits, to match the node's data kind.
  std::function<ValueData()> data;
  // Takes precedence over the question's condition. Without either, the state is `conditionState`.
  std::function<WidgetState()> condition;
  // Empty: by the widget's type.
  std::optional<bool> focusable;

  // ---- What the widget reports. ----

  // A click, or a commit with event.Value() or event.Number(). On a page container: an Enter that nobody used.
  std::function<void(const WidgetEvent&)> onClick;
  // Escape, or a list closed from outside. The nearest handler towards the root is called; a tree without one passes
  // Escape to the function keys.
  std::function<void()> onCancel;
  // Once a second on the root of the shown page, and on a page container at its ATTR_REFRESH_TICKS.
  std::function<void()> onRefresh;
  // A button or a group gained (true) or lost the focus.
  std::function<void(bool)> onFocus;
  // The pointer entered (true) or left.
  std::function<void(bool)> onHover;
  // An edit box is about to change its text.
  std::function<void()> onEditBegin;
  // The keys moved an option list's highlight to a row, which is not chosen yet.
  std::function<void(uint32_t row)> onHighlight;
  // Any other key that no widget used, and a password field's keys. True keeps it from the function keys.
  std::function<bool(const WidgetEvent&)> onKey;

  // As last applied to the widget.
  WidgetState conditionState = WIDGET_NORMAL;
  TypedValue shownValue;
};
