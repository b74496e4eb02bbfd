// A control that writes what reaches it into a log, and a layout that stacks its children.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "gui/core/application.h"
#include "gui/core/control.h"

using Log = std::vector<std::string>;

// Probes can share one log, so its lines show the order of events across them, such as "first
// timer 7" followed by "second timer 7".
class Probe : public CControl {
 public:
  Probe(CElement& parent, Log& log, std::string name, const kit::IntRect& bounds = {})
      : CControl(parent), log_(log), name_(std::move(name)) {
    GetElement()->SetBounds(bounds.left, bounds.top, bounds.Width(), bounds.Height());
    GetElement()->SetAcceptsPointer(true);
  }

  Probe* Listed(bool enabled = true) {
    GetApplication().AddFocusItemAll(GetElement(), enabled);
    return this;
  }

  void OnPointerDown(const PointerEvent& event) override {
    // Stored before the note, so that a reaction to "down" already finds the press here.
    lastPress = event;
    Note("down");
  }
  void OnPointerUp(const PointerEvent&) override { Note("up"); }
  void OnPointerUpOutside(const PointerEvent&) override { Note("up outside"); }
  void OnPointerButton3(const PointerEvent&) override { Note("button 3"); }
  void OnPointerDrag(const PointerEvent&) override { Note("drag"); }
  void OnPointerHover(const PointerEvent&) override { Note("hover"); }
  void OnPointerLeave(const PointerEvent&) override { Note("leave"); }
  void OnClick(const PointerEvent&) override { Note("click"); }
  void OnFocusGained() override { Note("focus"); }
  void OnFocusLost() override { Note("blur"); }
  void OnSelectionChanged() override { Note(GetElement()->IsSelected() ? "selected" : "deselected"); }
  void OnTimer(uint32_t parameter) override { Note("timer " + std::to_string(parameter)); }
  // Notifications go into a list of their own: they neither appear in the log nor set off the
  // reaction.
  void OnNotify(Notification code) override { notifications.push_back(code); }
  bool OnKey(ActionCode action) override {
    Note("key " + std::to_string(action));
    // Read after the reaction has run, so a reaction can still decide the answer for this very
    // key.
    return usesKeys;
  }
  using CControl::Observe;

  bool usesKeys = false;
  PointerEvent lastPress;
  std::vector<Notification> notifications;
  // Called once the event is in the log, with the event alone and not the probe's name. It may
  // stay empty.
  std::function<void(const std::string&)> reaction;

 private:
  void Note(const std::string& what) {
    log_.push_back(name_ + " " + what);
    if (reaction) reaction(what);
  }

  Log& log_;
  std::string name_;
};

class StackLayout : public CLayout {
 public:
  // Hidden and exempt children keep their y and take up no room: with heights of 10, 20 and 30 and
  // the second hidden, the other two get y 0 and 10.
  void Relayout(CElement& container) override {
    ++runs;
    int y = 0;
    for (CElement* child : container.Children()) {
      if (!child->IsVisible() || child->IsLayoutExempt()) continue;
      child->SetY(y);
      y += child->GetHeight();
    }
  }

  int runs = 0;
};

// The edges become a position and a size: {10, 0, 30, 5} is placed at 10, 0 and is 20 wide and 5
// high.
inline CElement* AddBox(CElement* parent, const kit::IntRect& bounds, kit::Color color = kit::TRANSPARENT) {
  CElement* box = parent->AddElement();
  box->SetBounds(bounds.left, bounds.top, bounds.Width(), bounds.Height());
  box->SetBackgroundColor(color);
  return box;
}
