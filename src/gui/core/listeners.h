// The interfaces through which the message loop reaches those who registered with the application.
#pragma once

#include <span>

#include "post/keys/key_actions.h"

class CElement;

enum AppEvent : uint32_t {
  APP_EVENT_RENDER = 1,     // repaint the dirty elements
  APP_EVENT_COMPOSITE = 2,  // bring the dirty areas to the display
  APP_EVENT_ANIMATE = 3,
};

// Which entry of the focus order is asked for.
enum FocusItemKind : uint32_t {
  FOCUS_PREVIOUS_ENABLED = 1,
  FOCUS_NEXT_ENABLED = 2,
  FOCUS_FIRST = 3,
  FOCUS_LAST = 4,
  FOCUS_LAST_ENABLED = 5,
  FOCUS_FIRST_ENABLED = 6,
  FOCUS_CURRENT = 7,
};

// Takes the keys, and may keep a focus order: the elements that can have the focus, each enabled or not.
class CKeyListener {
 public:
  virtual bool OnKey(ActionCode action) = 0;

  // Appends the element, or only changes its flag when it is listed already.
  virtual void AddItem(CElement* /*element*/, bool /*enabled*/) {}
  // Makes the entries of these elements consecutive, in this order, where the first of them stood.
  virtual void ReorderItems(std::span<CElement* const> /*elements*/) {}
  // Adds enabled entries right behind that of `after`, and takes them out again. Nothing when `after` is not listed.
  virtual void InsertChain(CElement* /*after*/, std::span<CElement* const> /*elements*/) {}
  virtual void RemoveChain(CElement* /*after*/, std::span<CElement* const> /*elements*/) {}
  virtual void ClearItems() {}

  // Only an enabled entry can take the focus. Giving it to the element that has it repeats the lost and gained calls.
  virtual void SetFocus(CElement* /*element*/) {}
  virtual void ClearFocus(CElement* /*element*/) {}
  virtual void FocusFirst() {}
  // FocusFirst, unless an enabled entry has the focus.
  virtual void EnsureFocus() {}
  virtual CElement* GetItem(FocusItemKind /*kind*/) const { return nullptr; }

 protected:
  ~CKeyListener() = default;
};

// Positions are in screen pixels.
class CPointerListener {
 public:
  virtual void OnPointerMove(int /*x*/, int /*y*/) {}
  virtual void OnLeftDown(int /*x*/, int /*y*/) {}
  virtual void OnLeftUp(int /*x*/, int /*y*/) {}
  virtual void OnRightDown(int /*x*/, int /*y*/) {}
  virtual void OnRightUp(int /*x*/, int /*y*/) {}
  virtual void OnButton3(int /*x*/, int /*y*/) {}
  virtual void ResetHover() {}
  // Ends the press in progress without a click.
  virtual void CancelCapture() { OnLeftUp(0, 0); }

 protected:
  ~CPointerListener() = default;
};

class CTickHandler {
 public:
  virtual void OnTick() = 0;

 protected:
  ~CTickHandler() = default;
};

class CAppEventHandler {
 public:
  virtual void OnAppEvent(AppEvent event, uint32_t parameter) = 0;

 protected:
  ~CAppEventHandler() = default;
};
