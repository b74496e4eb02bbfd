// Turns pointer reports into element events: it finds the element under the pointer, tracks the hovered and the pressed
// one, and decides what is a click.
#pragma once

#include <optional>
#include <vector>

#include "gui/core/element.h"
#include "gui/core/focus_navigator.h"
#include "gui/core/listeners.h"

class CInputManager final : public CPointerListener {
 public:
  // A click is a press and a release at most this far apart on each axis, with no move reported in between.
  static constexpr int CLICK_DISTANCE = 20;

  CInputManager();

  // Hit tests start at the root that was pushed last.
  void PushRoot(CElement* root) { roots_.emplace_back(root); }
  void PopRoot();
  CElement* GetRoot() const { return roots_.empty() ? nullptr : roots_.back().Get(); }

  CElement* GetCaptured() const { return captured_; }
  CElement* GetHovered() const { return hovered_; }
  CFocusNavigator& GetFocusNavigator() { return navigator_; }

  void OnPointerMove(int x, int y) override;
  void OnLeftDown(int x, int y) override;
  void OnLeftUp(int x, int y) override;
  void OnRightDown(int x, int y) override;
  void OnRightUp(int x, int y) override;
  void OnButton3(int x, int y) override;
  void ResetHover() override { hovered_ = nullptr; }
  void CancelCapture() override;

 private:
  struct Press {
    int x;
    int y;
  };

  Ref<CElement> ElementAt(int x, int y) const;
  bool IsAttached(const CElement* element) const;

  std::vector<WeakElement> roots_;
  WeakElement captured_;
  WeakElement hovered_;
  std::optional<Press> press_;  // while a release could still be a click
  CFocusNavigator navigator_;
};

CInputManager& GetInputManager();
