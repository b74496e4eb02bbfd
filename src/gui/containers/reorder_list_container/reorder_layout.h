// Stacks items along one axis, along which they can be dragged into another order.
#pragma once

#include <functional>

#include "gui/containers/layouts/drag_layout.h"

class CReorderLayout final : public CDragLayout {
 public:
  // A change shows with the element's next Relayout. The start offset is also kept free behind the last item.
  Axis GetOrientation() const { return orientation_; }
  void SetOrientation(Axis orientation) { orientation_ = orientation; }
  void SetStartOffset(int offset) { startOffset_ = offset; }
  void SetSpacing(int spacing) { spacing_ = spacing; }

  // What the items need along the axis, as of the last layout.
  int GetExtent() const { return extent_; }
  // Sorts Items() by where they are now. A hidden item is nowhere, and keeps its rank.
  void ComputeOrder();
  // Called after each move of a dragged item.
  void SetOnDragMove(std::function<void()> onDragMove) { onDragMove_ = std::move(onDragMove); }

 private:
  void PlaceItems(CElement& container) override;
  void FollowDrag(CElement& item) override;

  Axis orientation_ = AXIS_VERTICAL;
  int startOffset_ = 0;
  int spacing_ = 0;
  int extent_ = 0;
  std::function<void()> onDragMove_;
};
