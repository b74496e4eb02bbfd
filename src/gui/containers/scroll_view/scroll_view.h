// Shows a content element through a clipping viewport, and scrolls it by dragging, flinging and, when it scrolls
// vertically, a scroll bar. The control's element is the viewport:
//
//   CScrollView* view = inner->Add<CScrollView>(AXIS_VERTICAL);
//   view->SetContent(view->GetElement()->AddElement());
#pragma once

#include <optional>

#include "gui/core/control.h"
#include "gui/core/trackers.h"

class CScrollView final : public CControl {
 public:
  CScrollView(CElement& parent, Axis axis);

  void SetContent(CElement* content);
  // For an owner that is about to move the content itself.
  void HaltFling();
  // In the viewport's coordinates. Nothing while all of the content is in view.
  std::optional<kit::IntRect> GetScrollBar() const;

  void OnPointerDown(const PointerEvent& event) override;
  void OnPointerUp(const PointerEvent& event) override;
  void OnWidthChanged() override { UpdateLimits(); }
  void OnHeightChanged() override { UpdateLimits(); }
  // Passes on what concerns navigation, the focus and the layout.
  void OnNotify(Notification code) override;

 private:
  int LowestPosition(Axis axis) const;
  void UpdateLimits();
  void UpdateBar();
  void OnContentResized();

  Axis axis_;
  CKineticScroller scroller_;
  WeakElement content_;
  WeakElement bar_;
};
